// The "File format options" dialog, offscreen: its pages edit a copy that only OK keeps, "&Test"
// shows the encoded figures and the decoded image until the dialog closes, and a save from the
// main window applies the options chosen through the Options menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "UiTestHelpers.h"
#include "app/document/CompressionTest.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/formats/FileFormatOptionsForm.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/Startup.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LoaderRegistry.h"
#include "streams/FileStream.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;
using testing::WaitUntil;

// The savers' options are process-wide: each test puts them back as it found them.
struct TKeepSaverOptions {
  // The copy is taken when the guard is built, so every later change a test makes to the savers is
  // undone by the destructor. Tests also read kept to compare against the values from the start.
  TSaverOptions kept = SaverOptions();
  ~TKeepSaverOptions() { SaverOptions() = kept; }
};

// Finds a child widget by its object name. A missing one adds a nonfatal failure that names it,
// and the null pointer is still returned.
template <class T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(FileFormatOptionsForm, PagesEditACopyThatOnlyOkHandsToTheSavers) {
  const TKeepSaverOptions savers;
  // These process-wide values show what the form reads from the savers. Quality 0 appears as 90 on
  // the JPEG page, and HotSpotX 3 appears in the cursor edit.
  SaverOptions().jpeg.Quality = 0;
  SaverOptions().ico.HotSpotX = 3;
  TFileFormatOptions options;
  {
    // The empty second argument gives the form no image, which is why the PNG test button is
    // disabled and the alpha list has no windows.
    TFileFormatOptionsForm form(options, {});
    auto* pages = Child<QTabWidget>(form, "FormatPages");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(2), "ICO/CUR");
    auto* quality = Child<QSlider>(form, "PNGQualityTrackBar");
    auto* filter = Child<QComboBox>(form, "PNGFilterBox");
    EXPECT_EQ(Child<QLabel>(form, "PNGQualityLabel")->text(), "Image quality: Lossless");
    EXPECT_EQ(filter->currentText(), "Auto detect - minimum sum");
    EXPECT_TRUE(filter->isEnabled());
    // A negative slider position is lossy. The label shows the number and the filter box is
    // disabled; after OK, -5 becomes a LossyTolerance of 5.
    quality->setValue(-5);
    EXPECT_EQ(Child<QLabel>(form, "PNGQualityLabel")->text(), "Image quality: -5");
    EXPECT_FALSE(filter->isEnabled());
    // The two kinds of transparency exclude each other.
    auto* key = Child<QCheckBox>(form, "PNGTransparentCheckBox");
    auto* alpha = Child<QCheckBox>(form, "PNGAlphaCheckBox");
    key->setChecked(true);
    // Checking alpha after the colour key unchecks the key.
    alpha->setChecked(true);
    EXPECT_FALSE(key->isChecked());
    EXPECT_EQ(Child<QComboBox>(form, "AlphaChannelComboBox")->currentText(), "<No usable image windows>");
    // An unset JPEG quality shows as 90; the icon page starts from the loader.
    EXPECT_EQ(Child<QLabel>(form, "JPEGQualityLabel")->text(), "Image quality: 90");
    EXPECT_EQ(Child<QSpinBox>(form, "CursotHotSpotXEdit")->value(), 3);
    EXPECT_FALSE(Child<QPushButton>(form, "PNGTestButton")->isEnabled());  // no image to test
    form.show();
    testing::SaveDialogShot(form, "file_format_options_png");
    // Cancel must leave options untouched, so the quality stays 0 and alpha stays off.
    form.reject();
  }
  EXPECT_EQ(options.png.qualityPosition, 0);
  EXPECT_FALSE(options.png.alphaTransparency);

  // A second form on the same options. This time accept copies the edits both into options and
  // into the process-wide SaverOptions.
  TFileFormatOptionsForm form(options, {});
  Child<QSlider>(form, "PNGQualityTrackBar")->setValue(-5);
  Child<QSlider>(form, "JPEGQualityTrackBar")->setValue(40);
  Child<QSpinBox>(form, "CursotHotSpotYEdit")->setValue(256);
  Child<QCheckBox>(form, "PNGTransparentCheckBox")->setChecked(true);
  form.accept();
  EXPECT_EQ(options.png.qualityPosition, -5);
  EXPECT_TRUE(options.png.transparentKey);
  EXPECT_EQ(SaverOptions().png.LossyTolerance, 5);
  EXPECT_EQ(SaverOptions().png.TransparentColor, 255);  // OK applies the PNG page without an image
  EXPECT_EQ(SaverOptions().jpeg.Quality, 40);
  EXPECT_EQ(SaverOptions().ico.HotSpotY, 256);
  // HotSpotX keeps the 3 set above, because the icon page starts from the saver's value and this
  // form never changed it.
  EXPECT_EQ(SaverOptions().ico.HotSpotX, 3);
}

TEST(FileFormatOptionsForm, TestShowsTheFiguresAndTheDecodedImageUntilTheDialogCloses) {
  const TKeepSaverOptions savers;
  TLinearBitmap image = RandomImage(64, 48, TPixelFormat::Bgr24, 5);
  const TLinearBitmap original = image;
  int refreshes = 0;
  TFileFormatOptions options;
  // The image to test on, a callback that counts window refreshes, and two empty members.
  TFileFormatOptionsForm form(options, {&image, [&] { ++refreshes; }, {}, {}});
  form.ShowPage("JPEG");
  form.show();
  Child<QSlider>(form, "JPEGQualityTrackBar")->setValue(10);
  Child<QPushButton>(form, "JPGTestButton")->click();

  // Builds the expected result the same way the dialog should: quality 10 applied to fresh saver
  // options, then the original image encoded and decoded.
  TJPEGOptionsSheet sheet;
  sheet.quality = 10;
  TSaverOptions tried;
  ApplyJPEGOptions(sheet, tried.jpeg);
  const TCompressionTest expected = RunCompressionTest(original, "JPG", tried);
  const TCompressionFigures figures = CompressionFiguresOf(expected.bytes, original);
  EXPECT_EQ(Child<QLabel>(form, "JPGFileSizeLabel")->text().toStdString(), figures.fileSize);
  EXPECT_EQ(Child<QLabel>(form, "JPGRatioLabel")->text().toStdString(), figures.ratio);
  EXPECT_EQ(Child<QLabel>(form, "JPGBitsPerPixelLabel")->text().toStdString(), figures.bitsPerPixel);
  EXPECT_TRUE(SamePixels(image, expected.decoded));
  // One test has replaced the window's image with the decoded one and asked for one refresh.
  EXPECT_EQ(refreshes, 1);
  // A second test encodes the window's own image, not the decoded one on show.
  Child<QPushButton>(form, "JPGTestButton")->click();
  EXPECT_TRUE(SamePixels(image, expected.decoded));
  testing::SaveDialogShot(form, "file_format_options_jpeg");
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
  // Three refreshes: one per test click, plus one when closing the dialog puts the original image
  // back.
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(SaverOptions().jpeg.Quality, savers.kept.jpeg.Quality) << "a cancelled test changes no saver";
}

// A main window with a colour PNG and a palette BMP open, the PNG's window active.
class FormatOptionsInMainForm : public ::testing::Test {
protected:
  // The PNG and BMP are written to the temporary folder before the main window is built on it. The
  // BMP is opened first and the PNG last, so the PNG's window ends up active.
  void SetUp() override {
    BitmapLoaders();
    photo_.SaveToFile(Path("photo.png"));
    mask_.SaveToFile(Path("mask.bmp"));
    form_ = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form_->show();
    ASSERT_TRUE(WaitUntil([&] { return form_->StartupDone(); }));
    form_->OpenFile(ToQt(Path("mask.bmp")));
    form_->OpenFile(ToQt(Path("photo.png")));
  }
  // The Options menu writes FileFormatOptions process-wide, so they are reset to defaults after
  // each test.
  void TearDown() override { FileFormatOptions() = {}; }
  std::string Path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
  static QString ToQt(const std::string& text) { return QString::fromStdString(text); }

  TKeepSaverOptions savers_;
  QTemporaryDir dir_;
  TLinearBitmap photo_ = RandomImage(9, 5, TPixelFormat::Bgr24, 7);
  TLinearBitmap mask_ = RandomImage(9, 5, TPixelFormat::Indexed8, 8);
  std::unique_ptr<TMainForm> form_;
};

TEST_F(FormatOptionsInMainForm, AlphaChannelChosenInTheDialogIsWrittenBySave) {
  bool listed = false;
  testing::WhenModalShown([&](QWidget* modal) {
    auto* list = modal->findChild<QComboBox*>("AlphaChannelComboBox");
    ASSERT_NE(list, nullptr);
    // Only the palette BMP's window is offered as an alpha source. The active PNG window itself
    // does not appear in the list.
    listed = list->count() == 1 && list->itemText(0) == "mask.bmp";  // the palette window only
    modal->findChild<QCheckBox*>("PNGAlphaCheckBox")->setChecked(true);
    testing::OkButton(modal)->click();
  });
  form_->findChild<QAction*>("FileFormatOptionsItem")->trigger();
  EXPECT_TRUE(listed);
  ASSERT_EQ(FileFormatOptions().png.alphaWindowName, "mask.bmp");

  TPlainImageWindow* window = ActiveDocumentWindow(*form_->Workspace());
  ASSERT_NE(window, nullptr);
  // Marked as changed so the save has something to clear; after a successful save the change count
  // reads 0.
  window->Document().MarkChanged();
  form_->findChild<QAction*>("FileSaveItem")->trigger();
  EXPECT_EQ(window->Document().ChangeCount(), 0);
  TFileStream file(Path("photo.png"), OpenRead);
  TLinearBitmap saved;
  // Reading the saved file back shows the colour pixels unchanged and an alpha bitmap equal to the
  // BMP's pixels.
  const TPNGLoadFindings found = LoadPNG(file, {}, saved);
  EXPECT_TRUE(SamePixels(saved, photo_));
  ASSERT_NE(found.AlphaBitmap, nullptr);
  EXPECT_TRUE(SamePixels(*found.AlphaBitmap, mask_));

  // The Save as dialog offers the same dialog beside its file list.
  bool offered = false;
  testing::WhenModalShown([&](QWidget* modal) {
    offered = modal->findChild<QPushButton*>("FileFormatOptionsButton") != nullptr;
    static_cast<QDialog*>(modal)->reject();
  });
  form_->findChild<QAction*>("FileSaveAsItem")->trigger();
  EXPECT_TRUE(offered);
  // The main window is closed here while the fixture still holds it; TearDown then resets the
  // options.
  form_->close();
}

}  // namespace
}  // namespace pixtrel

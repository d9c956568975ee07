// The open dialog's preview panel, offscreen: what it says and shows for one file, for a file
// that cannot be read, for several files, and when it is closed during a load.
#include "app/ui/formats/OpenPictureDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "UiTestHelpers.h"
#include "app/translation/TranslationTools.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;

// Files named in the dialog must exist; their contents matter only to the registry's loaders.
std::string TouchFile(const testing::TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) std::fclose(file);
  return path;
}

// The file's name put into the name box, as a click on it in the list does.
void Choose(TOpenPictureDialogThread& dialog, const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  if (dialog.directory() != file.absoluteDir()) dialog.setDirectory(file.absolutePath());
  dialog.findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
}

TEST(OpenPictureDialog, DescribesAPhotoAtItsFullSizeAndShowsItReduced) {
  testing::TempDir dir;
  const std::string photo = dir.File("photo.jpg");
  ASSERT_EQ(testing::RunToolWithStatus({"convert", "-size", "3000x2000", "gradient:red-blue", photo}).exitCode, 0);
  TOpenPictureDialogThread dialog;
  dialog.resize(900, 500);
  dialog.show();
  Choose(dialog, photo);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "3000 x 2000  (6.0 Mp)"; }))
      << dialog.InfoText().toStdString();
  // Decoded at a reduced scale, then fitted into the box; the decoded image stays for the large view.
  EXPECT_FALSE(dialog.Picture().isNull());
  const QWidget* box = dialog.findChild<QWidget*>("PreviewBox");
  EXPECT_LE(dialog.Picture().width(), box->width());
  EXPECT_LE(dialog.Picture().height(), box->height());
  EXPECT_GT(dialog.FullImage().Width(), dialog.Picture().width());
  EXPECT_LT(dialog.FullImage().Width(), 3000);
  EXPECT_EQ(dialog.LoadedFileName(), QString::fromStdString(photo));
  testing::SaveDialogShot(dialog, "OpenPictureDialog");

  // A click on the preview opens the large view: titled with the file, the decoded image at
  // the photo's aspect, red at the top and blue at the bottom; Escape closes it.
  QString title;
  QSize client;
  QImage shown;
  bool closed = false;
  testing::WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    client = modal->size();
    shown = modal->grab().toImage();
    testing::SaveDialogShot(*modal, "PreviewLargeView");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(modal, &escape);
    closed = !modal->isVisible();
  });
  QWidget* previewBox = dialog.findChild<QWidget*>("PreviewBox");
  QTest::mouseClick(previewBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(closed);
  EXPECT_EQ(title, QString::fromStdString(photo));
  ASSERT_FALSE(shown.isNull());
  EXPECT_NEAR(static_cast<double>(client.width()) / client.height(), 1.5, 0.02);
  const QColor top = shown.pixelColor(shown.width() / 2, shown.height() / 20);
  const QColor bottom = shown.pixelColor(shown.width() / 2, shown.height() * 19 / 20);
  EXPECT_GT(top.red(), 200);
  EXPECT_LT(top.blue(), 60);
  EXPECT_GT(bottom.blue(), 200);
  EXPECT_LT(bottom.red(), 60);
}

TEST(OpenPictureDialog, AThrowingLoaderShowsPreviewNotAvailableAndSeveralFilesNoPreview) {
  testing::TempDir dir;
  const std::string good = TouchFile(dir, "good.x");
  const std::string bad = TouchFile(dir, "bad.x");
  TouchFile(dir, "third.x");
  auto load = [](const std::string& fileName) {
    if (fileName.ends_with("bad.x")) throw std::runtime_error("broken");
    TPreviewImage image;
    image.Bitmap.Allocate(40, 30, TPixelFormat::Bgr24);
    image.Bitmap.Fill(0x80);
    image.FullWidth = 40;
    image.FullHeight = 30;
    return image;
  };
  TOpenPictureDialogThread dialog(nullptr, load);
  dialog.show();
  Choose(dialog, good);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "40 x 30  (0.0 Mp)"; })) << dialog.InfoText().toStdString();
  EXPECT_EQ(dialog.Picture().size(), QSize(40, 30));
  EXPECT_FALSE(dialog.FullImage().HasImage());  // fits the box: no reduction

  Choose(dialog, bad);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "Preview not available"; }))
      << dialog.InfoText().toStdString();
  EXPECT_TRUE(dialog.Picture().isNull());

  dialog.findChild<QLineEdit*>("fileNameEdit")->setText(R"("good.x" "bad.x" "third.x")");
  EXPECT_EQ(dialog.InfoText(), "3 files selected");
  EXPECT_TRUE(dialog.Picture().isNull());
}

// Closing while a slow load runs waits for it; its result, queued or not, shows nowhere.
TEST(OpenPictureDialog, ClosingDuringALoadWaitsAndDropsTheResult) {
  testing::TempDir dir;
  const std::string file = TouchFile(dir, "slow.x");
  // The loading text is a resource text: a translation replaces it.
  std::ofstream(dir.File("0407_German.lrs.txt")) << "Loading\tLaden\tSLoading\n";
  ActivateTranslation(dir.File("0407_German.lrs.txt"), "");
  std::atomic<bool> loading{false};
  auto load = [&](const std::string&) {
    loading = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TPreviewImage image;
    image.Bitmap.Allocate(8, 8, TPixelFormat::Bgr24);
    return image;
  };
  for (int run = 0; run < 5; ++run) {
    loading = false;
    auto dialog = std::make_unique<TOpenPictureDialogThread>(nullptr, load);
    dialog->show();
    Choose(*dialog, file);
    ASSERT_TRUE(WaitUntil([&] { return loading.load(); }));
    EXPECT_EQ(dialog->InfoText(), "Laden");
    dialog->reject();
    EXPECT_TRUE(dialog->Picture().isNull());
    if (run % 2 == 0) QCoreApplication::processEvents();  // a queued result, if any, arrives after the close
    EXPECT_TRUE(dialog->Picture().isNull());
    dialog.reset();
    QCoreApplication::processEvents();
  }
  DeactivateTranslation();
}

}  // namespace
}  // namespace pixtrel

// Opening files into document windows, offscreen: the questions a load leads to (PNG gamma and
// alpha, a HIPS file's plane, an icon file's image) answered through the shell's own dialogs,
// a file cut short that opens as a changed image, and the size a new window is fitted to.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cmath>

#include "ScriptedAnswers.h"
#include "UiTestHelpers.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "expr/SymbolTable.h"
#include "expr/Symbols.h"
#include "formats/png/PNGLoadQuestions.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::TScriptedAnswers;
using testing::WaitUntil;

// Each test gets a 1000 x 800 main form over its own temporary folder, shown and past StartupDone
// before the body runs.
class DocumentLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // This is called before the form is built.
    BitmapLoaders();
    form_ = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form_->resize(1000, 800);
    form_->show();
    ASSERT_TRUE(WaitUntil([&] { return form_->StartupDone(); }));
  }

  // Unlike the helper in the files test, hidden sub windows are kept in this list.
  QList<TPlainImageWindow*> Windows() const {
    QList<TPlainImageWindow*> windows;
    for (QMdiSubWindow* sub : form_->Workspace()->subWindowList())
      if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget())) windows << window;
    return windows;
  }

  // The file's pixels as the loader reads them, asking nothing.
  static TLinearBitmap FileImage(const QString& path) {
    TLinearBitmap image;
    image.LoadFromFile(FromQt(path));
    return image;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
};

// The monitor gamma correction: 255 (v / 255)^(1 / exponent), rounded.
uint8_t Corrected(uint8_t value, double exponent) {
  // For example, with an exponent of 2.2, 128 gives 255 x 0.502^0.4545 = 186.4, which rounds to
  // 186. The ends 0 and 255 map to themselves for any exponent.
  return static_cast<uint8_t>(std::lround(255 * std::pow(value / 255.0, 1 / exponent)));
}

// gamma_display.png is not asked about because its gamma matches the display's; the other three
// are asked, and only a "&Yes" answer corrects them.
TEST_F(DocumentLoadTest, AStatedGammaIsCorrectedForTheMonitorWhenTheUserSaysYes) {
  const struct {
    const char* file;
    const char* answer;
    bool asked, corrected;
  } cases[] = {
      {"gamma_linear.png", "&Yes", true, true},
      {"gamma_linear.png", "&No", true, false},
      {"gamma_palette.png", "&Yes", true, true},    // the palette is corrected, not the indexes
      {"gamma_display.png", "&Yes", false, false},  // 0.45455 is 1 / 2.2 within 0.0001
  };
  // The files' own gamma is 1.0, so the exponent is just the display gamma from the settings.
  const double exponent = form_->Settings().image_gamma * 1.0;  // display gamma x the files' gamma 1.0
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.answer);
    const QString path = TestData(c.file);
    const TLinearBitmap original = FileImage(path);
    TScriptedAnswers answers(c.answer, "png_gamma_question");
    form_->OpenFile(path);
    // The question must come exactly once when expected, and not at all for the display-gamma
    // file.
    ASSERT_EQ(answers.Count(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_TRUE(
          answers.LastText().contains("The file contains gamma information: g=1.00\nDo monitor gamma correction?"))
          << answers.LastText().toStdString();
    }
    TImageDocument& document = Windows().last()->Document();
    const TLinearBitmap& image = document.Image();
    EXPECT_EQ(document.ChangeCount(), 0);  // what opening the file shows
    // Loading sets the global symbol g to the file's gamma: 1.0 for the three asked files and
    // 0.45455 for the display one.
    auto* g = dynamic_cast<TSymbolValue*>(GlobalSymbolTable().FindSymbol("g"));
    ASSERT_NE(g, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(g->Value), c.asked ? 1.0 : 0.45455);  // the file's gAMA / 100000
    ASSERT_EQ(image.PixelFormat(), original.PixelFormat());
    // For a palette image the index at (1, 3) must be unchanged, while the red and blue of the
    // first 8 palette entries are corrected or not according to the answer.
    if (image.PixelFormat() == TPixelFormat::Indexed8) {
      EXPECT_EQ(image.Row(3)[1], original.Row(3)[1]);
      for (int32_t i = 0; i < 8; ++i) {
        const TPaletteEntry was = original.Palette()[i], now = image.Palette()[i];
        EXPECT_EQ(now.Red, c.corrected ? Corrected(was.Red, exponent) : was.Red) << i;
        EXPECT_EQ(now.Blue, c.corrected ? Corrected(was.Blue, exponent) : was.Blue) << i;
      }
      continue;
    }
    // Walks each row's bytes, three per pixel, so every channel of every pixel is checked against
    // the unasked load.
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < image.Width() * 3; ++x) {
        const uint8_t was = original.Row(y)[x];
        ASSERT_EQ(image.Row(y)[x], c.corrected ? Corrected(was, exponent) : was) << x << "," << y;
      }
  }
}

// Accepts the next colour dialog with Colour chosen.
void ChooseInColorDialog(QColor color) {
  // The timer polls every 10 ms until a colour dialog is the active modal widget. It then stops
  // and deletes itself, sets the colour and accepts. It must be started before OpenFile, because
  // the modal dialog blocks until it is closed.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, color] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->deleteLater();
    timer->stop();
    dialog->setCurrentColor(color);
    dialog->accept();
  });
  timer->start(10);
}

// Answering "&Yes" merges over the chosen blue, giving one Bgr24 window. Answering "&No" opens the
// colours and the alpha channel as two more windows.
TEST_F(DocumentLoadTest, AnAlphaChannelIsMergedOverTheChosenColorOrOpenedOnItsOwn) {
  const QString path = TestData("alpha.png");
  const TLinearBitmap colors = FileImage(path);  // the alpha channel dropped
  {
    TScriptedAnswers answers("&Yes", "png_alpha_question");
    ChooseInColorDialog(QColor(0, 0, 255));
    form_->OpenFile(path);
    EXPECT_TRUE(answers.LastText().contains("Merge the alpha channel with the photo?"));
  }
  ASSERT_EQ(Windows().size(), 1);
  const TLinearBitmap& merged = Windows()[0]->Document().Image();
  ASSERT_EQ(merged.PixelFormat(), TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const int alpha = x * 85;  // as the fixture script writes it
      const uint8_t* pixel = colors.Row(y) + 3 * x;
      const uint8_t* shown = merged.Row(y) + 3 * x;
      // Byte 0 is blue, so the blue background adds 255 x (255 - alpha). At x = 0 (alpha 0) the
      // pixel shows pure blue 0, 0, 255, and at x = 3 (alpha 255) it is the file's colour
      // unchanged.
      EXPECT_EQ(shown[0], (255 * (255 - alpha) + alpha * pixel[0]) / 255) << x << "," << y;  // blue background
      EXPECT_EQ(shown[1], alpha * pixel[1] / 255) << x << "," << y;
      EXPECT_EQ(shown[2], alpha * pixel[2] / 255) << x << "," << y;
    }

  {
    // Opening the file again and answering "&No" is asked exactly once.
    TScriptedAnswers answers("&No");
    form_->OpenFile(path);
    EXPECT_EQ(answers.Count(), 1);
  }
  ASSERT_EQ(Windows().size(), 3);
  EXPECT_TRUE(testing::SamePixels(Windows()[1]->Document().Image(), colors));
  TImageDocument& alpha = Windows()[2]->Document();
  // The alpha window is named after the file without its extension, with " Alpha channel" added.
  // It counts as loaded from a file and unchanged.
  EXPECT_EQ(alpha.FileName(), FromQt(TestData("alpha Alpha channel")));
  EXPECT_TRUE(alpha.LoadedFromFile());
  EXPECT_FALSE(alpha.IsChanged());
  ASSERT_EQ(alpha.Image().PixelFormat(), TPixelFormat::Indexed8);
  // Row 2 holds alpha 0, 85, 170 and 255 for x = 0..3, the values the merge above used.
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(alpha.Image().Row(2)[x], x * 85);
}

// A palette PNG with a transparency table is asked about as an RGBA one, through the window's
// own question; the expected pixels come from Pillow and numpy (tests/data/png/make_palette_alpha.py).
TEST_F(DocumentLoadTest, APaletteImageWithATransparencyTableIsAskedAboutItsAlpha) {
  const QString path = QString::fromUtf8(PIXTREL_TEST_DATA) + "/png/palette_trns.png";
  const std::string data = std::string(PIXTREL_TEST_DATA) + "/png/";
  // Copies the image's Size() bytes from Pixels(), to compare with the stored result files byte
  // for byte.
  const auto pixels = [](const TLinearBitmap& image) {
    return std::vector<uint8_t>(image.Pixels(), image.Pixels() + image.Size());
  };
  {
    TScriptedAnswers answers("&Yes");
    ChooseInColorDialog(QColor(0, 0, 255));
    form_->OpenFile(path);
    // The palette file is asked the same merge question as an RGBA file, the constant from the PNG
    // loader.
    EXPECT_TRUE(answers.LastText().contains(kPNGMergeAlphaQuestion));
  }
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_EQ(pixels(Windows()[0]->Document().Image()), testing::ReadFileBytes(data + "palette_trns.merged"));
  {
    TScriptedAnswers answers("&No");
    form_->OpenFile(path);
    EXPECT_EQ(answers.Count(), 1);
  }
  ASSERT_EQ(Windows().size(), 3);
  // With "&No" the colour window matches the plain loader's image, and the third window holds the
  // alpha read from the transparency table.
  EXPECT_TRUE(testing::SamePixels(Windows()[1]->Document().Image(), FileImage(path)));
  EXPECT_EQ(pixels(Windows()[2]->Document().Image()), testing::ReadFileBytes(data + "palette_trns.alpha"));
}

TEST_F(DocumentLoadTest, AFileCutShortOpensWhatWasReadAsAChangedImage) {
  // Large enough that the decompressor, which works some 32 KiB ahead, hands over rows before the cut.
  const TLinearBitmap full = testing::RandomImage(256, 200, TPixelFormat::Bgr24, 7);
  const QString whole = dir_.filePath("whole.png"), cut = dir_.filePath("cut.png");
  full.SaveToFile(FromQt(whole));
  QFile source(whole);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  QFile target(cut);
  ASSERT_TRUE(target.open(QIODevice::WriteOnly));
  // Only the first half of the PNG's bytes is kept.
  target.write(bytes.left(bytes.size() / 2));
  target.close();

  // OpenFile still throws, but it leaves a window holding what was read: the full 256 x 200 size,
  // marked changed and not loaded from a file.
  EXPECT_THROW(form_->OpenFile(cut), Exception);
  ASSERT_EQ(Windows().size(), 1);
  TImageDocument& document = Windows()[0]->Document();
  EXPECT_TRUE(document.IsChanged());
  EXPECT_FALSE(document.LoadedFromFile());  // Save goes through Save as
  const TLinearBitmap& image = document.Image();
  ASSERT_EQ(image.Width(), 256);
  ASSERT_EQ(image.Height(), 200);
  // The first 20 rows must match the source, and the last row, never reached, must stay all zero.
  for (int32_t y = 0; y < 20; ++y) EXPECT_EQ(std::memcmp(image.Row(y), full.Row(y), 256 * 3), 0) << y;
  const uint8_t* last = image.Row(199);
  EXPECT_TRUE(std::all_of(last, last + 256 * 3, [](uint8_t v) { return v == 0; }));

  // Nothing read at all: no window.
  EXPECT_THROW(form_->OpenFile(TestData("broken.bmp")), Exception);
  EXPECT_EQ(Windows().size(), 1);
}

TEST_F(DocumentLoadTest, TheLoadersAskThroughTheShellsDialogs) {
  // A HIPS file of three 3 x 2 byte planes holding 0..17: plane 2 holds 6..11.
  testing::WhenModalShown([](QWidget* modal) {
    // Records a shot of the plane question before answering it.
    testing::SaveDialogShot(*modal, "hips_plane_question");
    // Types into the dialog's line edit. The planes are numbered from 1, so plane 2 starts at 6,
    // and (2, 1) holds 6 + 1 x 3 + 2 = 11.
    testing::Type(modal->findChild<QLineEdit*>(), "2");
    testing::OkButton(modal)->click();
  });
  form_->OpenFile(QString(PIXTREL_TEST_DATA) + "/fuzz/HIPSFuzz/newer_planes.hips");
  ASSERT_EQ(Windows().size(), 1);
  const TLinearBitmap& plane = Windows()[0]->Document().Image();
  ASSERT_EQ(plane.Width(), 3);
  ASSERT_EQ(plane.Height(), 2);
  EXPECT_EQ(plane.Row(0)[0], 6);
  EXPECT_EQ(plane.Row(1)[2], 11);

  // The icon file's second image (32 x 32) is chosen in the icon form; cancelling opens nothing.
  testing::WhenModalShown([](QWidget* modal) {
    // Index 1 in the form's selection box is the file's second image.
    modal->findChild<QComboBox*>("SelectBox")->setCurrentIndex(1);
    static_cast<QDialog*>(modal)->accept();
  });
  form_->OpenFile(TestData("two_images.ico"));
  ASSERT_EQ(Windows().size(), 2);
  EXPECT_EQ(Windows()[1]->Document().Image().Width(), 32);
  testing::WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  // Rejecting the icon form aborts the load with EAbort and opens no window.
  EXPECT_THROW(form_->OpenFile(TestData("two_images.ico")), EAbort);
  EXPECT_EQ(Windows().size(), 2);
}

TEST_F(DocumentLoadTest, ANewWindowShowsASmallImageWithoutScrollBars) {
  // The three sizes cover a tiny image, a medium one and a wide, short one, all smaller than the
  // 1000 x 800 form.
  for (const auto& [width, height] : {std::pair{8, 6}, {300, 200}, {500, 20}}) {
    const QString path = dir_.filePath(QString("small_%1.bmp").arg(width));
    testing::Flat(width, height, TPixelFormat::Bgr24, 90).SaveToFile(FromQt(path));
    form_->OpenFile(path);
    TPlainImageWindow* window = Windows().last();
    // Events are processed so the new window's layout and scroll bars settle before they are
    // checked.
    QCoreApplication::processEvents();
    SCOPED_TRACE(width);
    EXPECT_EQ(window->Zoom(), 1);
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->verticalScrollBar()->isVisible());
    // The viewport must be at least the image's size at zoom 1, so the whole image is visible.
    EXPECT_GE(window->viewport()->width(), width);
    EXPECT_GE(window->viewport()->height(), height);
  }
}

}  // namespace
}  // namespace pixtrel

// A capture on a real X server: Zelvik's grab of the frame's rectangle, saved as PNG, equals
// ImageMagick's import of the same rectangle taken while the frame is on screen; the frame's
// border and red outline are in both, and the pattern behind shows through its inside.

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "CaptureFrame.h"
#include "ZelvikController.h"
#include "support/RecordingSystemActions.h"
#include "support/ScriptedPrompts.h"
#include "support/TrayTestHelpers.h"
#include "support/X11TestSupport.h"

namespace zelvik {
namespace {

// A frameless window painted with a pattern in which every pixel differs from its neighbours.
class PatternWindow : public QWidget {
public:
  PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::BypassWindowManagerHint) {
    setGeometry(0, 0, 640, 480);
  }
  static QColor ColorAt(int x, int y) { return QColor((x * 3) % 256, (y * 5) % 256, (x + y) % 256); }

protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) image.setPixelColor(x, y, ColorAt(x, y));
    QPainter(this).drawImage(0, 0, image);
  }
};

class CaptureX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    ZELVIK_REQUIRE_X11();
    actions_.grabRealScreen = true;
    pattern_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern_));
    controller_.TakeScreenshot();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller_.CaptureFrame()));
    QTest::qWait(300);  // let the X server finish drawing both windows
  }

  QImage ImportFrameRectangle() {
    const QString path = dir_.filePath(QStringLiteral("import.png"));
    const test::ToolResult import = test::RunTool(
        QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                   QStringLiteral("300x200+100+100"), QStringLiteral("+repage"), path});
    EXPECT_TRUE(import.ran && import.exitCode == 0) << "ImageMagick's import failed";
    return QImage(path).convertToFormat(QImage::Format_RGB888);
  }

  void Capture(ScreenshotFormat format, const QString& path) {
    prompts_.fileAnswers << path;
    QSignalSpy finished(&controller_, &TZelvikController::captureFinished);
    controller_.SaveCapture(format);
    ASSERT_TRUE(finished.wait(10000));
  }

  QTemporaryDir dir_;
  PatternWindow pattern_;
  test::TRecordingSystemActions actions_;
  test::TScriptedPrompts prompts_;
  TZelvikController controller_{actions_, prompts_, QStringLiteral("/opt/zelvik"),
                                [] { return QDateTime::currentDateTime(); }};
};

TEST_F(CaptureX11Test, PngEqualsImportOfTheSameRectangle) {
  // import reads the screen right after Zelvik's grab, while the frame is still shown.
  QImage reference;
  prompts_.whileAskingSave = [&] { reference = ImportFrameRectangle(); };
  const QString path = dir_.filePath(QStringLiteral("shot.png"));
  Capture(ScreenshotFormat::Png, path);
  ASSERT_EQ(reference.size(), QSize(300, 200));
  const QImage shot = QImage(path, "png").convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(shot.size(), QSize(300, 200));
  EXPECT_EQ(test::CountDifferentPixels(shot, reference), 0) << "the PNG differs from import's capture";

  // Both show the frame's red outline and, inside it, the pattern behind the frame.
  const int inset = TCaptureFrame::kBorderWidth;
  EXPECT_EQ(shot.pixelColor(inset, 100), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(150, 120), PatternWindow::ColorAt(250, 220));
  EXPECT_FALSE(controller_.CaptureFrame()->isVisible());
}

TEST_F(CaptureX11Test, JpegHasQuality70) {
  const QString path = dir_.filePath(QStringLiteral("shot.jpg"));
  Capture(ScreenshotFormat::Jpeg, path);
  const test::ToolResult quality =
      test::RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), path});
  ASSERT_TRUE(quality.ran) << "ImageMagick's identify is missing";
  EXPECT_EQ(quality.output.trimmed(), QByteArray("70"));
  const test::ToolResult size =
      test::RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h"), path});
  EXPECT_EQ(size.output.trimmed(), QByteArray("300x200"));
}

}  // namespace
}  // namespace zelvik

// The real Pixtrel, started the way Zelvik's "Pixtrel" item starts it: found by the program table
// beside Zelvik (not on PATH), launched detached, here with a file argument. Its main window
// appears and shows the file's pixels, which proves the program was found, started and handed
// the argument intact (the name holds a space, so no shell may split it).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include "ProgramTable.h"
#include "support/TrayTestHelpers.h"
#include "support/X11TestSupport.h"
#include "system/ProgramLauncher.h"

namespace zelvik {
namespace {

const QString kZelvikDir = QStringLiteral(PIXTREL_BIN_DIR);
const QColor kImageColor(23, 187, 94);  // no widget style paints this
const QSize kImageSize(64, 48);

// True while the process exists and has not ended (a detached child that ended may linger as a
// zombie until the system reaps it).
bool ProcessAlive(qint64 processId) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype afterName = line.lastIndexOf(')');
  return afterName >= 0 && line.mid(afterName + 2, 1) != "Z";
}

// The screen area whose pixels have the colour: how many and where.
struct ColorArea {
  qsizetype pixels = 0;
  QRect bounds;
};

ColorArea FindColorOnScreen(const QColor& color) {
  ColorArea area;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return area;
  const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == color) {
        ++area.pixels;
        area.bounds |= QRect(x, y, 1, 1);
      }
  return area;
}

struct TopWindow {
  QString id;
  QRect geometry;
};

// Pixtrel's main window: the visible window of the process titled "Pixtrel" that is large (it
// opens maximised), unlike the splash, which may show first.
TopWindow WaitForMainWindow(qint64 processId, int waitMs) {
  constexpr int kMinimumWidth = 400;
  const QDeadlineTimer deadline(waitMs);
  do {
    const QStringList windows = test::WaitForVisibleWindows(QStringLiteral("^Pixtrel"), processId, 1000);
    for (const QString& id : windows) {
      const QRect geometry = test::WindowGeometry(id);
      if (geometry.width() >= kMinimumWidth) return {id, geometry};
    }
  } while (!deadline.hasExpired());
  return {};
}

class PixtrelFromZelvikX11Test : public ::testing::Test {
protected:
  void TearDown() override {
    if (processId_ <= 0) return;
    // Only the process this test started, by its id: first asked to end, then forced.
    ::kill(static_cast<pid_t>(processId_), SIGTERM);
    QDeadlineTimer deadline(5000);
    while (ProcessAlive(processId_) && !deadline.hasExpired()) QTest::qWait(100);
    if (ProcessAlive(processId_)) ::kill(static_cast<pid_t>(processId_), SIGKILL);
  }

  qint64 processId_ = 0;
};

TEST_F(PixtrelFromZelvikX11Test, StartsBesideZelvikAndShowsTheFile) {
  ZELVIK_REQUIRE_X11();
  ASSERT_TRUE(QFile::exists(kZelvikDir + QStringLiteral("/Zelvik")));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("screen shot.png"));
  QImage image(kImageSize, QImage::Format_RGB32);
  image.fill(kImageColor);
  ASSERT_TRUE(image.save(file, "PNG"));
  ASSERT_EQ(FindColorOnScreen(kImageColor).pixels, 0) << "the colour is already on screen";

  // PATH leads nowhere near the build: only "beside Zelvik" can find it.
  const QString path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
  const QString expected = QDir(kZelvikDir).filePath(QStringLiteral("Pixtrel"));
  ASSERT_EQ(LocateProgram(ProgramEntryOf(ZelvikProgram::Pixtrel).executables, kZelvikDir, path), expected);
  processId_ = LaunchProgram(ZelvikProgram::Pixtrel, kZelvikDir, path, {file});
  ASSERT_GT(processId_, 0) << "Pixtrel did not start";

  const TopWindow mainWindow = WaitForMainWindow(processId_, 30000);
  ASSERT_FALSE(mainWindow.id.isEmpty()) << "no Pixtrel main window appeared (is xdotool installed?)";

  // The document window paints the file once start-up has opened it. Other tests may put their
  // windows on the same display: the main window is raised before each look.
  const qsizetype wholeImage = qsizetype(kImageSize.width()) * kImageSize.height();
  ColorArea shown;
  QDeadlineTimer deadline(30000);
  do {
    test::RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), mainWindow.id});
    QTest::qWait(200);
    shown = FindColorOnScreen(kImageColor);
  } while (shown.pixels < wholeImage && !deadline.hasExpired());
  ASSERT_GE(shown.pixels, wholeImage) << "the file's pixels never showed";
  EXPECT_TRUE(mainWindow.geometry.contains(shown.bounds)) << "the image shows outside Pixtrel's main window";
  EXPECT_TRUE(ProcessAlive(processId_));
}

}  // namespace
}  // namespace zelvik

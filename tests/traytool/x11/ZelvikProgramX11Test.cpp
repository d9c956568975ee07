// The real Zelvik program on an X server. In dry-run mode (its system actions only log): with a
// tray host (trayer) it sits in the tray and a second start ends at once with exit code 0;
// without one it shows Notara. For real, with a stand-in URL handler: Notara's help item opens
// the help page beside the program.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "support/TrayTestHelpers.h"
#include "support/X11TestSupport.h"

namespace zelvik {
namespace {

const QString kZelvik = QStringLiteral(PIXTREL_BIN_DIR "/Zelvik");

class ZelvikProgramX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    ZELVIK_REQUIRE_X11();
    ASSERT_TRUE(runtime_.isValid());
    environment_.insert(QStringLiteral("ZELVIK_DRY_RUN"), QStringLiteral("1"));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  }

  void TearDown() override {
    for (QProcess* process : {&first_, &trayHost_}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->kill();
      process->waitForFinished(5000);
    }
  }

  void StartTrayHost() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) GTEST_SKIP() << "trayer is not installed";
    trayHost_.start(
        trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"), QStringLiteral("24")});
    ASSERT_TRUE(trayHost_.waitForStarted());
    QDeadlineTimer deadline(10000);
    while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(100);
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "trayer did not take the tray";
  }

  // Starts the first Zelvik and waits until it is past its single-instance check and running.
  void StartFirstZelvik() {
    first_.setProcessEnvironment(environment_);
    first_.start(kZelvik, {});
    ASSERT_TRUE(first_.waitForStarted());
    QDeadlineTimer deadline(15000);
    while (!firstLog_.contains("dry run: running") && !deadline.hasExpired()) {
      first_.waitForReadyRead(200);
      firstLog_ += first_.readAllStandardError();
    }
    ASSERT_TRUE(firstLog_.contains("dry run: running")) << firstLog_.toStdString();
    // Starting registers nothing: autostart waits for the user's tick.
    EXPECT_FALSE(firstLog_.contains("autostart")) << firstLog_.toStdString();
  }

  // False while a tray host of an earlier test is still going away after a few seconds.
  static bool TrayHostGone() {
    QDeadlineTimer deadline(3000);
    while (QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(100);
    return !QSystemTrayIcon::isSystemTrayAvailable();
  }

  bool NotaraShown(int waitMs) { return !test::WaitForVisibleWindows(QStringLiteral("^Notara"), 0, waitMs).isEmpty(); }

  QTemporaryDir runtime_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
  QProcess trayHost_;
  QProcess first_;
  QByteArray firstLog_;
};

TEST_F(ZelvikProgramX11Test, WithATrayHostASecondStartEndsAtOnce) {
  StartTrayHost();
  if (IsSkipped()) return;
  StartFirstZelvik();
  EXPECT_FALSE(NotaraShown(1500)) << "with a tray only the tray icon shows";

  QProcess second;
  second.setProcessEnvironment(environment_);
  second.start(kZelvik, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(second.readAllStandardError().contains("dry run: running"));
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(ZelvikProgramX11Test, WithoutATrayHostNotaraIsShown) {
  if (!TrayHostGone()) GTEST_SKIP() << "a tray host is running on this display";
  StartFirstZelvik();
  EXPECT_TRUE(NotaraShown(10000));
}

// Not a dry run: "Раздел помощи" in Notara goes through Qt to the desktop's URL handler, here a
// stand-in xdg-open found first on PATH that only writes down what it was asked to open.
TEST_F(ZelvikProgramX11Test, HelpOpensThroughTheDesktopUrlHandler) {
  if (!TrayHostGone()) GTEST_SKIP() << "a tray host is running on this display";
  QTemporaryDir tools;
  const QString opened = tools.filePath(QStringLiteral("opened.txt"));
  QFile handler(tools.filePath(QStringLiteral("xdg-open")));
  ASSERT_TRUE(handler.open(QIODevice::WriteOnly));
  handler.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
  handler.close();
  handler.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment_.remove(QStringLiteral("ZELVIK_DRY_RUN"));
  environment_.insert(QStringLiteral("PATH"), tools.path() + QStringLiteral(":/usr/bin:/bin"));
  first_.setProcessEnvironment(environment_);
  first_.start(kZelvik, {});
  ASSERT_TRUE(first_.waitForStarted());
  const QStringList notara = test::WaitForVisibleWindows(QStringLiteral("^Notara"), first_.processId(), 15000);
  ASSERT_EQ(notara.size(), 1);

  // Open the first menu of the bar, step left to the last one ("Справка") and take its first item.
  const QRect geometry = test::WindowGeometry(notara.front());
  const QPoint firstMenu = geometry.topLeft() + QPoint(15, 8);
  const std::vector<QStringList> steps = {{"mousemove", QString::number(firstMenu.x()), QString::number(firstMenu.y())},
                                          {"click", "1"},
                                          {"key", "Left"},
                                          {"key", "Return"}};
  for (const QStringList& step : steps) {
    EXPECT_EQ(test::RunTool(QStringLiteral("xdotool"), step).exitCode, 0) << step.join(' ').toStdString();
    QTest::qWait(300);
  }
  QFile log(opened);
  QDeadlineTimer deadline(10000);
  while (!log.exists() && !deadline.hasExpired()) QTest::qWait(100);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing reached the URL handler";
  const QUrl helpPage = QUrl::fromLocalFile(QStringLiteral(PIXTREL_BIN_DIR "/h_zelvik.html"));
  EXPECT_EQ(log.readAll(), helpPage.toEncoded() + "\n");
  EXPECT_TRUE(QFile::exists(helpPage.toLocalFile()));
}

}  // namespace
}  // namespace zelvik

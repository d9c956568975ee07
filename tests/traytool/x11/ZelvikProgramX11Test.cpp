// The real Zelvik program on an X server, in dry-run mode (its system actions only log): with a
// tray host (trayer) it sits in the tray and a second start ends at once with exit code 0;
// without one it shows Notara.

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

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
    ASSERT_TRUE(runtime.isValid());
    environment.insert(QStringLiteral("ZELVIK_DRY_RUN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  }

  void TearDown() override {
    for (QProcess* process : {&first, &trayHost}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->kill();
      process->waitForFinished(5000);
    }
  }

  void StartTrayHost() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) GTEST_SKIP() << "trayer is not installed";
    trayHost.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"), QStringLiteral("24")});
    ASSERT_TRUE(trayHost.waitForStarted());
    QDeadlineTimer deadline(10000);
    while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(100);
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "trayer did not take the tray";
  }

  // Starts the first Zelvik and waits until it is past its single-instance check and running.
  void StartFirstZelvik() {
    first.setProcessEnvironment(environment);
    first.start(kZelvik, {});
    ASSERT_TRUE(first.waitForStarted());
    QDeadlineTimer deadline(15000);
    while (!firstLog.contains("register autostart") && !deadline.hasExpired()) {
      first.waitForReadyRead(200);
      firstLog += first.readAllStandardError();
    }
    ASSERT_TRUE(firstLog.contains("register autostart")) << firstLog.toStdString();
  }

  bool NotaraShown(int waitMs) { return !test::WaitForVisibleWindows(QStringLiteral("^Notara"), 0, waitMs).isEmpty(); }

  QTemporaryDir runtime;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QProcess trayHost;
  QProcess first;
  QByteArray firstLog;
};

TEST_F(ZelvikProgramX11Test, WithATrayHostASecondStartEndsAtOnce) {
  StartTrayHost();
  if (IsSkipped()) return;
  StartFirstZelvik();
  EXPECT_FALSE(NotaraShown(1500)) << "with a tray only the tray icon shows";

  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(kZelvik, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(second.readAllStandardError().contains("register autostart"));
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ZelvikProgramX11Test, WithoutATrayHostNotaraIsShown) {
  QDeadlineTimer deadline(3000);  // a tray host of an earlier test may still be going away
  while (QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(100);
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "a tray host is running on this display";
  StartFirstZelvik();
  EXPECT_TRUE(NotaraShown(10000));
}

}  // namespace
}  // namespace zelvik

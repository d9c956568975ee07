// Two real Pixtrel processes: a second start with a file hands it to the first and ends with 0.
// Needs an X display (the suite runs under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "UiTestHelpers.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;

class TwoProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    ASSERT_TRUE(QFileInfo(program_).isExecutable()) << program_.toStdString();
    QDir(home_.path()).mkpath("run");
    QFile::setPermissions(home_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_.insert("HOME", home_.path());
    environment_.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    environment_.insert("XDG_DATA_HOME", home_.path() + "/data");
    environment_.insert("XDG_RUNTIME_DIR", home_.path() + "/run");
    environment_.insert("TMPDIR", home_.path());
    environment_.remove("QT_QPA_PLATFORM");  // the real display
    // In sanitizer builds: what the desktop's system libraries keep until exit is not ours.
    environment_.insert("LSAN_OPTIONS", "suppressions=" + QString::fromUtf8(PIXTREL_TEST_SOURCE_DIR) +
                                            "/system-library-leaks.supp");
  }
  void TearDown() override {
    if (first_.state() != QProcess::NotRunning) {
      first_.kill();
      first_.waitForFinished(5000);
    }
  }
  QString SocketPath() const { return home_.path() + "/run/Image Pixtrel {5432132456}"; }

  QString program_ = QString::fromUtf8(PIXTREL_BIN_DIR) + "/Pixtrel";
  QTemporaryDir home_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
  QProcess first_;
};

TEST_F(TwoProcessTest, SecondStartHandsItsFileToTheFirstAndEnds) {
  first_.setProcessEnvironment(environment_);
  first_.start(program_, {});
  ASSERT_TRUE(first_.waitForStarted(10000));
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(SocketPath()); }, 20000)) << "first instance not listening";

  QProcess second;
  second.setProcessEnvironment(environment_);
  // A name relative to the second start's folder reaches the first as the same file.
  second.setWorkingDirectory(QFileInfo(TestData("colour.bmp")).absolutePath());
  second.start(program_, {"colour.bmp"});
  ASSERT_TRUE(second.waitForFinished(20000)) << "second instance kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_EQ(first_.state(), QProcess::Running);
  // The first instance opened the file: ended normally, it remembers it as the newest.
  first_.terminate();
  ASSERT_TRUE(first_.waitForFinished(10000));
  QFile settings(home_.path() + "/config/Kestrova/ImagePixtrel");
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains(("S:RecentFileList=" + TestData("colour.bmp") + "|\n").toUtf8()));
}

}  // namespace
}  // namespace pixtrel

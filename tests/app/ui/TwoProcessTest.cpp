// Real Pixtrel processes: several files open in several windows, a second start hands its files
// to the first and ends with 0, or with an error when the first refuses one (a missing file), also
// while the first asks the user a question about a file; the terminal options. The two-process
// cases need an X display (the suite runs under xvfb-run) and xdotool to answer the question.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    environment_.remove("QT_QPA_PLATFORM");    // the real display
    environment_.insert("LC_ALL", "C.UTF-8");  // the built-in English, whatever the machine's locale
    // In sanitizer builds: what the desktop's system libraries keep until exit is not ours.
    environment_.insert("LSAN_OPTIONS",
                        "suppressions=" + QString::fromUtf8(PIXTREL_TEST_SOURCE_DIR) + "/system-library-leaks.supp");
  }
  void TearDown() override {
    if (first_.state() != QProcess::NotRunning) {
      first_.kill();
      first_.waitForFinished(5000);
    }
  }
  QString SocketPath() const { return home_.path() + "/run/Image Pixtrel {5432132456}"; }
  // Runs a start that hands over (or answers on the terminal) and ends; false when it keeps running.
  bool RunToEnd(QProcess& process, const QStringList& arguments) {
    process.setProcessEnvironment(environment_);
    process.setWorkingDirectory(QFileInfo(TestData("colour.bmp")).absolutePath());
    process.start(program_, arguments);
    return process.waitForFinished(20000);
  }
  // The recent-file list the first instance wrote when it ended.
  QByteArray RecentFilesAtExit() {
    first_.terminate();
    if (!first_.waitForFinished(10000)) return {};
    QFile settings(home_.path() + "/config/Kestrova/ImagePixtrel");
    if (!settings.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : settings.readAll().split('\n'))
      if (line.startsWith("S:RecentFileList=")) return line.mid(17);
    return {};
  }

  QString program_ = QString::fromUtf8(PIXTREL_BIN_DIR) + "/Pixtrel";
  QTemporaryDir home_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
  QProcess first_;
};

TEST_F(TwoProcessTest, FilesOpenInOrderAlsoThroughTheHandOverAndARefusalEndsTheSecondStart) {
  const QString a = TestData("a.png"), bc = TestData("b c.jpg"), c = TestData("colour.bmp"),
                d = TestData("palette.bmp");
  first_.setProcessEnvironment(environment_);
  first_.start(program_, {a, bc});
  ASSERT_TRUE(first_.waitForStarted(10000));
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(SocketPath()); }, 20000)) << "first instance not listening";

  // Names relative to the second start's folder reach the first as the same files.
  QProcess second;
  ASSERT_TRUE(RunToEnd(second, {"colour.bmp", "palette.bmp"})) << "second start kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  // A file the first instance refuses: it shows the error, and this start ends with an error
  // instead of opening a second main window.
  QProcess refused;
  ASSERT_TRUE(RunToEnd(refused, {"missing.bmp"})) << "refused start kept running";
  EXPECT_EQ(refused.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(refused.exitCode(), 0);
  EXPECT_FALSE(refused.readAllStandardError().isEmpty());

  ASSERT_EQ(first_.state(), QProcess::Running);
  // Every accepted file was opened, in order (the list holds the newest first).
  EXPECT_EQ(RecentFilesAtExit(), (d + "|" + c + "|" + bc + "|" + a + "|").toUtf8());
}

// xdotool's output for the arguments; empty when it fails.
QString Xdotool(const QStringList& arguments) {
  QProcess tool;
  tool.start("xdotool", arguments);
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The file's alpha question stays open in the first instance far longer than any timeout of the
// exchange; the second start has its answer at once, and the first instance, once the user has
// answered, runs on with the file open.
TEST_F(TwoProcessTest, AQuestionLeftOpenDuringAHandOverNeitherFailsTheSecondStartNorEndsTheFirst) {
  if (Xdotool({"version"}).isEmpty()) GTEST_SKIP() << "needs xdotool";
  first_.setProcessEnvironment(environment_);
  first_.start(program_, {TestData("a.png")});
  ASSERT_TRUE(first_.waitForStarted(10000));
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(SocketPath()); }, 20000)) << "first instance not listening";

  QProcess second;
  ASSERT_TRUE(RunToEnd(second, {"alpha.png"})) << "second start kept running";
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

  const QStringList findQuestion = {"search", "--all",   "--onlyvisible", "--pid", QString::number(first_.processId()),
                                    "--name", "^Confirm"};
  QString question;
  ASSERT_TRUE(WaitUntil([&] { return !(question = Xdotool(findQuestion).section('\n', 0, 0)).isEmpty(); }, 20000))
      << "no question shown";
  QTest::qWait(10000);  // the user thinks it over
  ASSERT_EQ(first_.state(), QProcess::Running);
  Xdotool({"windowfocus", "--sync", question});
  Xdotool({"key", "--clearmodifiers", "Escape"});  // "&No": the alpha channel opens as an image of its own
  EXPECT_TRUE(WaitUntil([&] { return Xdotool(findQuestion).isEmpty(); }, 10000)) << "the question stayed open";
  QTest::qWait(500);
  ASSERT_EQ(first_.state(), QProcess::Running) << "the first instance ended";
  EXPECT_EQ(RecentFilesAtExit(), (TestData("alpha.png") + "|" + TestData("a.png") + "|").toUtf8());
}

TEST(PixtrelTerminalOptions, HelpAndVersionExitZeroAndUnknownOptionsAreUsageErrors) {
  const QString program = QString::fromUtf8(PIXTREL_BIN_DIR) + "/Pixtrel";
  const struct {
    QStringList arguments;
    int exitCode;
    const char* stdoutText;
    const char* stderrText;
  } cases[] = {
      {{"--help"}, 0, "Usage: Pixtrel [OPTION]... [FILE]...", ""},
      {{"-h"}, 0, "Usage: Pixtrel", ""},
      {{"--version"}, 0, "Pixtrel " PIXTREL_VERSION "\n", ""},
      {{"--frobnicate"}, 2, "", "Pixtrel: unknown option \"--frobnicate\"\nUsage:"},
  };
  for (const auto& c : cases) {
    QProcess process;
    process.start(program, c.arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.stdoutText)) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(process.readAllStandardError().startsWith(c.stderrText)) << c.arguments.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace pixtrel

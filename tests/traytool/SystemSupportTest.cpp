// The parts of the system actions that run in the real program and can be checked safely:
// the autostart entry, the single-instance lock, the program search and the input-block session.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "AutostartEntry.h"
#include "InputBlockSession.h"
#include "ProgramTable.h"
#include "SingleInstanceLock.h"
#include "support/TrayTestHelpers.h"

namespace zelvik {
namespace {

// Each path must come out double-quoted. A plain space, as in "/home/a b/Zelvik", needs nothing
// more than the quotes. A % is doubled, as in "100%%", in the same pass as the backslash escapes.
TEST(AutostartEntryTest, ExecQuotesThePath) {
  const std::pair<QString, QString> cases[] = {
      {"/usr/bin/Zelvik", "\"/usr/bin/Zelvik\""},
      {"/home/a b/Zelvik", "\"/home/a b/Zelvik\""},
      // Inside quotes " ` $ \ take a backslash; then the string escape doubles every backslash.
      {"/x/\"q\"/Zelvik", "\"/x/\\\\\"q\\\\\"/Zelvik\""},
      {"/x/$HOME/`id`/Zelvik", "\"/x/\\\\$HOME/\\\\`id\\\\`/Zelvik\""},
      {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
      {"/x/100%/Zelvik", "\"/x/100%%/Zelvik\""},
  };
  for (const auto& [path, exec] : cases) EXPECT_EQ(DesktopExecValue(path), exec) << path.toStdString();
}

TEST(AutostartEntryTest, WritesAValidEntryUnderTheConfigFolder) {
  // The test main points XDG_CONFIG_HOME at a temporary folder, so the expected path never touches
  // the user's real autostart folder.
  EXPECT_EQ(AutostartEntryPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/zelvik.desktop");
  QTemporaryDir dir;
  const QString entry = dir.filePath(QStringLiteral("autostart/zelvik.desktop"));
  const QString program = QStringLiteral("/opt/odd $dir \"x\"/Zelvik");
  // The "autostart" subfolder does not exist in the fresh temporary folder, so this only passes if
  // WriteAutostartEntry creates missing folders.
  ASSERT_TRUE(WriteAutostartEntry(entry, program));
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("Exec=" + DesktopExecValue(program) + "\n"));
  const test::ToolResult validation = test::RunTool(QStringLiteral("desktop-file-validate"), {entry});
  // The Exec line is checked before this, so a machine without the validator still tests the
  // quoting.
  if (!validation.ran) GTEST_SKIP() << "desktop-file-validate is not installed";
  EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
  // The output must also be empty, so a message printed together with exit code 0 still fails the
  // test.
  EXPECT_TRUE(validation.output.trimmed().isEmpty()) << validation.output.toStdString();
}

TEST(AutostartEntryTest, UntickingRemovesTheEntry) {
  QTemporaryDir dir;
  const QString entry = dir.filePath(QStringLiteral("autostart/zelvik.desktop"));
  ASSERT_TRUE(WriteAutostartEntry(entry, QStringLiteral("/opt/Zelvik")));
  EXPECT_TRUE(RemoveAutostartEntry(entry));
  EXPECT_FALSE(QFileInfo::exists(entry));
  // Removing an entry that is already gone still counts as success.
  EXPECT_TRUE(RemoveAutostartEntry(entry));  // nothing left to remove
}

TEST(SingleInstanceLockTest, OnlyOneHolderAtATime) {
  // XDG_RUNTIME_DIR is set by the test main to a private temporary folder.
  EXPECT_EQ(DefaultLockPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zelvik.lock");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("zelvik.lock"));
  {
    TSingleInstanceLock first(path);
    ASSERT_TRUE(first.TryAcquire());
    TSingleInstanceLock second(path);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.IsHeld());
  }
  TSingleInstanceLock afterRelease(path);
  EXPECT_TRUE(afterRelease.TryAcquire());
}

TEST(SingleInstanceLockTest, RefusesASymbolicLink) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("elsewhere"));
  const QString link = dir.filePath(QStringLiteral("zelvik.lock"));
  // The link's target does not exist; the lock must neither follow the link nor create the target
  // through it.
  ASSERT_TRUE(QFile::link(target, link));
  TSingleInstanceLock lock(link);
  EXPECT_FALSE(lock.TryAcquire());
  EXPECT_FALSE(QFile::exists(target));
}

// An ASSERT failure here only returns from this helper; the calling test records the failure and
// goes on. Permissions are owner-only, and ExeOwner is left off for the non-executable case.
void MakeExecutable(const QString& path, bool executable = true) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) permissions |= QFile::ExeOwner;
  file.setPermissions(permissions);
}

TEST(ProgramTableTest, SearchesOwnFolderThenPathButNeverTheCurrentFolder) {
  QTemporaryDir dir;
  QDir root(dir.path());
  for (const char* folder : {"own", "bin1", "bin2", "cwd"}) root.mkdir(folder);
  const QString own = root.filePath("own"), bin1 = root.filePath("bin1"), bin2 = root.filePath("bin2"),
                cwd = root.filePath("cwd");
  MakeExecutable(bin1 + "/Pixtrel");
  MakeExecutable(own + "/Pixtrel");
  MakeExecutable(bin1 + "/gedit", false);  // not executable: skipped
  MakeExecutable(bin2 + "/gedit");
  MakeExecutable(cwd + "/mousepad");
  const QString savedCwd = QDir::currentPath();
  QDir::setCurrent(cwd);
  // The empty entry, "." and "relative" would all resolve against the current folder, which holds
  // mousepad; all three must be ignored.
  const QString path = bin1 + "::.:relative:" + bin2;
  // The program's own folder wins over PATH, even though bin1 also has Pixtrel.
  EXPECT_EQ(LocateProgram({"Pixtrel"}, own, path), own + "/Pixtrel");
  // With no own folder, the first PATH entry that has the file is used.
  EXPECT_EQ(LocateProgram({"Pixtrel"}, QString(), path), bin1 + "/Pixtrel");
  // gedit in bin1 lacks the execute bit, so the search moves on to bin2.
  EXPECT_EQ(LocateProgram(ProgramEntryOf(ZelvikProgram::Notepad).executables, own, path), bin2 + "/gedit")
      << "mousepad lies only in the current folder";
  // A name containing a slash is refused, even though cwd/../bin1/Pixtrel exists.
  EXPECT_EQ(LocateProgram({"../bin1/Pixtrel"}, cwd, path), QString()) << "only bare names";
  // EXPECT failures do not abort the test, so the working folder is always restored for later
  // tests.
  QDir::setCurrent(savedCwd);
}

TEST(InputBlockSessionTest, ReleaseChordEndsTheSessionOnce) {
  int releases = 0;
  TInputBlockSession session([&] { ++releases; });
  session.Begin();
  // Only Ctrl+Alt+Shift+Escape releases; Ctrl+Escape and Ctrl+Alt+A are not consumed and leave the
  // callback uncalled.
  EXPECT_FALSE(session.HandleKeyPress(Qt::Key_Escape, Qt::ControlModifier));
  EXPECT_FALSE(session.HandleKeyPress(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier));
  EXPECT_EQ(releases, 0);
  EXPECT_TRUE(session.HandleKeyPress(Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  EXPECT_EQ(releases, 1);
  // Once ended, the session consumes no more keys and the callback count stays at 1.
  EXPECT_FALSE(session.HandleKeyPress(Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier));
  EXPECT_EQ(releases, 1);
}

TEST(InputBlockSessionTest, SafetyTimeoutReleases) {
  EXPECT_EQ(kInputBlockTimeoutMs, 30000);
  int releases = 0;
  // The second argument overrides the 30000 ms default with 50 ms. ended.wait runs the event loop,
  // which lets the timer fire.
  TInputBlockSession session([&] { ++releases; }, 50);
  QSignalSpy ended(&session, &TInputBlockSession::ended);
  session.Begin();
  ASSERT_TRUE(ended.wait(5000));
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(session.IsActive());
}

}  // namespace
}  // namespace zelvik

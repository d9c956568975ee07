#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/Exceptions.h"
#include "streams/ReplacingFileStream.h"
#include "streams/StreamTestSupport.h"
#include "streams/StreamUtils.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

mode_t PermissionsOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

class ReplacingFileStreamTest : public ::testing::Test {
protected:
  TempDir dir_;
};

TEST_F(ReplacingFileStreamTest, TargetChangesOnlyWhenTheChainIsFinished) {
  const std::string path = dir_.File("picture.bin");
  WriteFileText(path, "old content");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    auto chain = OpenBufferedFile(path, true);
    chain->Write(std::string(70000, 'n').data(), 70000);  // more than the buffer holds
    EXPECT_EQ(ReadFileText(path), "old content");
    FinishStreamChain(*chain);
  }
  EXPECT_EQ(ReadFileText(path), std::string(70000, 'n'));
  EXPECT_EQ(PermissionsOf(path), 0640u) << "the new version keeps the old one's permissions";
  EXPECT_EQ(EntriesIn(dir_.Path()), 1u) << "no temporary file is left";
}

TEST_F(ReplacingFileStreamTest, AnUnfinishedSaveLeavesTheOriginalAndNoTrace) {
  const std::string path = dir_.File("picture.bin");
  WriteFileText(path, "original");
  {
    auto chain = OpenBufferedFile(path, true);
    chain->Write("half a", 6);
    chain->Flush();
    // an error ends the save here: the chain is released without finishing
  }
  EXPECT_EQ(ReadFileText(path), "original");
  EXPECT_EQ(EntriesIn(dir_.Path()), 1u);
}

// The new version keeps the old one's group where the user may give it (root may give any).
TEST_F(ReplacingFileStreamTest, TheTargetsGroupIsKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file a group it does not belong to";
  const std::string path = dir_.File("shared.bin");
  WriteFileText(path, "old");
  ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), 65534), 0);
  {
    TReplacingFileStream file(path);
    file.Write("new", 3);
    file.Finish();
  }
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(ReadFileText(path), "new");
}

TEST_F(ReplacingFileStreamTest, NewFilesGetTheUsualPermissions) {
  const mode_t mask = ::umask(027);
  const std::string path = dir_.File("new.bin");
  {
    TReplacingFileStream file(path);
    file.Write("x", 1);
    file.Finish();
    file.Finish();
  }
  ::umask(mask);
  EXPECT_EQ(PermissionsOf(path), 0640u);
  EXPECT_EQ(ReadFileText(path), "x");
}

TEST_F(ReplacingFileStreamTest, SymbolicLinkStaysAndItsFileIsReplaced) {
  const std::string real = dir_.File("real.bin"), link = dir_.File("link.bin");
  WriteFileText(real, "before");
  std::filesystem::create_symlink(real, link);
  TReplacingFileStream file(link);
  file.Write("after", 5);
  file.Finish();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(real), "after");
}

TEST_F(ReplacingFileStreamTest, FailuresNameTheTarget) {
  const std::string missing = dir_.File("no/such/folder.bin");
  EXPECT_EQ(MessageOf<EInOutError>([&] { TReplacingFileStream file(missing); }),
            "Error opening \"" + missing + "\" - No such file or directory");
  const std::string folder = dir_.File("a folder");
  std::filesystem::create_directory(folder);
  {
    TReplacingFileStream file(folder);
    file.Write("x", 1);
    EXPECT_EQ(MessageOf<EInOutError>([&] { file.Finish(); }), "Error writing \"" + folder + "\" - Is a directory");
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(EntriesIn(dir_.Path()), 1u);
}

// Runs Body in a child process as a user other than root (root may write any file), in Folder
// opened to everyone; the child's exit code is returned.
template <class Body>
int RunAsOrdinaryUser(const std::filesystem::path& folder, Body body) {
  ::chmod(folder.c_str(), 0777);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ReplacingFileStreamTest, ATargetTheUserMayNotWriteIsRefusedBeforeWriting) {
  const std::string path = dir_.File("locked.bmp");
  WriteFileText(path, "locked content");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  for (auto temporary : {TSafeReplace::TTemporary::UnnamedWherePossible, TSafeReplace::TTemporary::Named}) {
    const int code = RunAsOrdinaryUser(dir_.Path(), [&] {
      try {
        TReplacingFileStream file(path, temporary);
        file.Write("new", 3);
        file.Finish();
        return 1;
      } catch (const EInOutError& e) {
        return e.Message() == "Error opening \"" + path + "\" - Permission denied" ? 0 : 2;
      }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFileText(path), "locked content");
    EXPECT_EQ(PermissionsOf(path), 0444u);
    EXPECT_EQ(EntriesIn(dir_.Path()), 1u);
  }
}

// A save interrupted by SIGINT, SIGTERM or SIGHUP leaves the target as it was and no file beside
// it, whether its temporary file is unnamed or named.
TEST_F(ReplacingFileStreamTest, AnInterruptedSaveLeavesNoFile) {
  const std::string path = dir_.File("picture.bmp");
  WriteFileText(path, "original");
  for (auto temporary : {TSafeReplace::TTemporary::UnnamedWherePossible, TSafeReplace::TTemporary::Named}) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      if (child == 0) {
        TReplacingFileStream file(path, temporary);
        const std::string block(1 << 20, 'n');
        file.Write(block.data(), static_cast<int32_t>(block.size()));
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], "r", 1);
        for (;;) ::pause();
      }
      char byte = 0;
      ASSERT_EQ(::read(ready[0], &byte, 1), 1);
      ::close(ready[0]);
      ::close(ready[1]);
      const bool unnamed = temporary == TSafeReplace::TTemporary::UnnamedWherePossible;
      // An unnamed temporary file shows in no folder even while the save runs.
      if (unnamed)
        EXPECT_EQ(EntriesIn(dir_.Path()), 1u);
      else
        EXPECT_EQ(EntriesIn(dir_.Path()), 2u);
      ::kill(child, signalNumber);
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
      EXPECT_EQ(ReadFileText(path), "original");
      EXPECT_EQ(EntriesIn(dir_.Path()), 1u) << "signal " << signalNumber << (unnamed ? ", unnamed" : ", named");
    }
  }
}

}  // namespace

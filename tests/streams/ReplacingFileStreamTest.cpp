#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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

// A device, FIFO or socket is never replaced by a regular file, whether it is the target or
// the file a symbolic link points to: the save is refused before anything is written.
TEST_F(ReplacingFileStreamTest, TargetsThatAreNotRegularFilesAreRefused) {
  struct TSpecial {
    std::string name, kind;
  };
  std::vector<TSpecial> specials = {{dir_.File("fifo"), "a FIFO"}, {dir_.File("socket"), "a socket"}};
  ASSERT_EQ(::mkfifo(specials[0].name.c_str(), 0666), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::copy(specials[1].name.begin(), specials[1].name.end(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Only root may make a device node: a private one standing for /dev/null.
  if (::geteuid() == 0) {
    specials.push_back({dir_.File("device"), "a device"});
    ASSERT_EQ(::mknod(specials[2].name.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  }
  for (const TSpecial& special : specials) {
    struct stat before {};
    ASSERT_EQ(::stat(special.name.c_str(), &before), 0);
    const std::string link = special.name + ".png";
    std::filesystem::create_symlink(special.name, link);
    for (const std::string& target : {special.name, link}) {
      EXPECT_EQ(MessageOf<EInOutError>([&] {
                  TReplacingFileStream file(target);
                  file.Write("x", 1);
                  file.Finish();
                }),
                "Error opening \"" + target + "\" - it is " + special.kind + ", not a regular file");
      struct stat after {};
      ASSERT_EQ(::stat(special.name.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << target;
      EXPECT_EQ(after.st_ino, before.st_ino) << target;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  ::close(listener);
}

// A file the user may write, in a folder the user may not: the save cannot make its new file
// there, and the message says that it is the folder, and what to do.
TEST_F(ReplacingFileStreamTest, AFolderTheUserMayNotWriteIsNamed) {
  const std::string folder = dir_.File("read-only");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/w.png";
  WriteFileText(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  for (auto temporary : {TSafeReplace::TTemporary::UnnamedWherePossible, TSafeReplace::TTemporary::Named}) {
    const int code = RunAsOrdinaryUser(dir_.Path(), [&] {
      try {
        TReplacingFileStream file(path, temporary);
        return 1;
      } catch (const EInOutError& e) {
        return e.Message() == "Error opening \"" + path + "\" - Permission denied: the folder \"" + folder +
                                  "\" cannot be written, and a save puts the new file there before it replaces "
                                  "the old one; save it elsewhere"
                   ? 0
                   : 2;
      }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFileText(path), "old");
  }
  ::chmod(folder.c_str(), 0755);
}

// A save killed outright with a named temporary file leaves it behind; the next save into the
// folder removes such files of ours that are older than this process, and nothing else.
TEST_F(ReplacingFileStreamTest, LeftoversOfKilledSavesGoWithTheNextSave) {
  const std::string target = dir_.File("picture.bmp");
  WriteFileText(target, "original");
  const pid_t child = ::fork();
  if (child == 0) {
    TReplacingFileStream file(target, TSafeReplace::TTemporary::Named);
    file.Write("half", 4);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string killedSave;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    if (entry.path().filename() != "picture.bmp") killedSave = entry.path().string();
  ASSERT_FALSE(killedSave.empty()) << "the killed save left no file";

  const std::time_t now = std::time(nullptr);
  auto stamp = [](const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  };
  stamp(killedSave, now - 3600);  // as if killed before this process started
  const std::string old = dir_.File(".pixtrel-save-Ab3dE9");
  WriteFileText(old, "old leftover");
  stamp(old, now - 3600);
  std::vector<std::string> kept = {dir_.File(".pixtrel-save-fresh1"),  dir_.File(".pixtrel-save-short"),
                                   dir_.File(".pixtrel-save-Ab3dE9x"), dir_.File("x.pixtrel-save-abcdef"),
                                   dir_.File(".pixtrel-save-d1r123"),  dir_.File(".pixtrel-save-l1nk12")};
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i == 4)
      std::filesystem::create_directory(kept[i]);
    else if (i == 5)
      std::filesystem::create_symlink(old, kept[i]);
    else
      WriteFileText(kept[i], "keep");
    stamp(kept[i], i == 0 ? now + 3600 : now - 3600);  // the first: touched since the start
  }
  if (::geteuid() == 0) {  // another user's file
    kept.push_back(dir_.File(".pixtrel-save-0ther1"));
    WriteFileText(kept.back(), "theirs");
    ASSERT_EQ(::chown(kept.back().c_str(), 65534, 65534), 0);
    stamp(kept.back(), now - 3600);
  }

  TReplacingFileStream file(target, TSafeReplace::TTemporary::Named);
  file.Write("new", 3);
  file.Finish();
  EXPECT_EQ(ReadFileText(target), "new");
  EXPECT_FALSE(std::filesystem::exists(killedSave));
  EXPECT_FALSE(std::filesystem::exists(old));
  for (const std::string& path : kept)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
}

}  // namespace

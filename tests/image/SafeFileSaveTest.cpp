/*
 * Checks SaveFileSafely, which hands the caller's writer a TSeekableStream and puts the written
 * bytes at the target path. Each test runs in a fresh temporary folder made by SetUp and emptied
 * by TearDown. The tests cover a thrown writer leaving the old file and no stray files, a success
 * replacing the contents while keeping the mode bits, a new file following the umask, a symbolic
 * link staying a link, and a missing folder raising EInOutError.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "image/Exceptions.h"
#include "image/SafeFileSave.h"
#include "streams/Streams.h"

using namespace pixtrel;

namespace {

class SafeFileSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/pixtrel-safesave-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // rmdir only removes an empty folder, so every entry is unlinked first; unlink on a symbolic
    // link removes the link, not its target.
    for (const std::string& name : Entries()) unlink((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder_.c_str());
    // readdir's order is unspecified, so the comparisons against one-name vectors only hold
    // because exactly one entry is expected.
    while (dirent* e = readdir(dir))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(dir);
    return names;
  }
  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteText(TSeekableStream& stream, const std::string& text) {
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
  }
  std::string folder_;
};

}  // namespace

TEST_F(SafeFileSaveTest, AFailedSaveLeavesTheOriginalAndNoTemporaryFile) {
  const std::string target = folder_ + "/picture.bmp";
  // The temporary stream is flushed and closed at the end of the statement, before the save
  // starts.
  std::ofstream(target, std::ios::binary) << "original bytes";
  EXPECT_THROW(SaveFileSafely(target, [](TSeekableStream& s) {
                 WriteText(s, "half of a new fi");
                 throw EInOutError("disk full");
               }),
               EInOutError);
  EXPECT_EQ(Contents(target), "original bytes");
  // A folder holding only the target proves no temporary file was left in it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST_F(SafeFileSaveTest, ASuccessfulSaveReplacesTheTargetAndKeepsItsPermissions) {
  const std::string target = folder_ + "/picture.bmp";
  std::ofstream(target, std::ios::binary) << "original bytes";
  // Setting 0640 gives the test a mode it can tell apart from the default of a freshly created
  // file.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  SaveFileSafely(target, [](TSeekableStream& s) { WriteText(s, "new"); });
  EXPECT_EQ(Contents(target), "new");
  struct stat info{};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST_F(SafeFileSaveTest, ANewFileGetsTheUmaskPermissionsAndALinkKeepsPointingAtItsFile) {
  const std::string target = folder_ + "/real.bmp";
  const std::string link = folder_ + "/link.bmp";
  // umask is process-wide, so it is restored right after the save; with 022, a file created as
  // 0666 gets 0666 & ~022 = 0644.
  const mode_t old = umask(022);
  SaveFileSafely(target, [](TSeekableStream& s) { WriteText(s, "one"); });
  umask(old);
  struct stat info{};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  // The relative link target is resolved against the link's own folder.
  ASSERT_EQ(symlink("real.bmp", link.c_str()), 0);
  SaveFileSafely(link, [](TSeekableStream& s) { WriteText(s, "two"); });
  // lstat looks at the link itself, where stat would follow it to real.bmp.
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(Contents(target), "two");
}

TEST_F(SafeFileSaveTest, AMissingFolderRaisesTheOpenError) {
  const std::string target = folder_ + "/missing/picture.bmp";
  try {
    SaveFileSafely(target, [](TSeekableStream&) {});
    ADD_FAILURE();
  } catch (const EInOutError& e) {
    // rfind(prefix, 0) == 0 only tests that the message starts with the prefix; the system error
    // text after it is not compared.
    EXPECT_EQ(e.Message().rfind("Error opening \"" + target + "\" - ", 0), 0u) << e.Message();
  }
}

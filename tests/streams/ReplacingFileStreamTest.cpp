#include <gtest/gtest.h>

#include <sys/stat.h>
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
  TempDir dir;
};

TEST_F(ReplacingFileStreamTest, TargetChangesOnlyWhenTheChainIsFinished) {
  const std::string path = dir.File("picture.bin");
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
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left";
}

TEST_F(ReplacingFileStreamTest, AnUnfinishedSaveLeavesTheOriginalAndNoTrace) {
  const std::string path = dir.File("picture.bin");
  WriteFileText(path, "original");
  {
    auto chain = OpenBufferedFile(path, true);
    chain->Write("half a", 6);
    chain->Flush();
    // an error ends the save here: the chain is released without finishing
  }
  EXPECT_EQ(ReadFileText(path), "original");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST_F(ReplacingFileStreamTest, NewFilesGetTheUsualPermissions) {
  const mode_t mask = ::umask(027);
  const std::string path = dir.File("new.bin");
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
  const std::string real = dir.File("real.bin"), link = dir.File("link.bin");
  WriteFileText(real, "before");
  std::filesystem::create_symlink(real, link);
  TReplacingFileStream file(link);
  file.Write("after", 5);
  file.Finish();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(real), "after");
}

TEST_F(ReplacingFileStreamTest, FailuresNameTheTarget) {
  const std::string missing = dir.File("no/such/folder.bin");
  EXPECT_EQ(MessageOf<EInOutError>([&] { TReplacingFileStream file(missing); }),
            "Error opening \"" + missing + "\" - No such file or directory");
  const std::string folder = dir.File("a folder");
  std::filesystem::create_directory(folder);
  {
    TReplacingFileStream file(folder);
    file.Write("x", 1);
    EXPECT_EQ(MessageOf<EInOutError>([&] { file.Finish(); }),
              "Error writing \"" + folder + "\" - Is a directory");
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace

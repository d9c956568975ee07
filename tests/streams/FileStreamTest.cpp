/*
 * Checks TFileStream against real files in a temporary directory. The tests cover the open-mode
 * check, error messages that carry the file name and the system's reason text, and short reads
 * with exact transfer on and off. They also cover create versus plain open, the INT32_MAX limit on
 * positions and sizes, taking over a descriptor, and private temporary files. Most checks compare
 * the exact message of the EInOutError an action raises.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/Exceptions.h"
#include "streams/FileStream.h"
#include "streams/StreamTestSupport.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
  TempDir dir_;
};

// OpenCreate alone grants neither read nor write access. The constructor raises before anything is
// created, so the path must still be absent afterwards.
TEST_F(FileStreamTest, ModeWithoutAccessFailsBeforeTouchingTheFileSystem) {
  const std::string path = dir_.File("never");
  EXPECT_EQ(MessageOf<EInOutError>([&] { TFileStream(path, OpenCreate); }),
            "Either read, write or full access must be specified in call to CreateFile");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileStreamTest, ErrorTextsNameTheFileAndTheSystemReason) {
  const std::string missing = dir_.File("missing.bin");
  const std::string data = dir_.File("data.bin");
  WriteFileText(data, "abcd");
  // Both streams stay open over the same four-byte file while the cases below run against them.
  TFileStream readOnly(data, OpenRead | ShareRead);
  TFileStream writeOnly(data, OpenWrite);
  char buffer[16];
  const struct {
    const char* what;
    std::function<void()> action;
    std::string message;
  } cases[] = {
      {"open missing", [&] { TFileStream(missing, OpenRead); },
       "Error opening \"" + missing + "\" - No such file or directory"},
      {"open folder", [&] { TFileStream(dir_.Path().string(), OpenRead); },
       "Error opening \"" + dir_.Path().string() + "\" - Is a directory"},
      {"write read-only", [&] { readOnly.Write("x", 1); }, "Error writing to stream - Bad file descriptor"},
      {"read write-only", [&] { writeOnly.Read(buffer, 1); }, "Error reading from stream - Bad file descriptor"},
      {"seek negative", [&] { readOnly.Seek(-1); }, "Error moving file pointer - Invalid argument"},
      {"truncate read-only", [&] { readOnly.Truncate(); }, "Error truncating file \"" + data + "\" - Invalid argument"},
      {"read past end",
       [&] {
         // Seeking back to the start leaves only 4 bytes for a 10-byte read, so the exact read
         // fails.
         readOnly.Seek(0);
         readOnly.Read(buffer, 10);
       },
       "Read less than expected"},
  };
  // The case name is printed with any mismatch.
  for (const auto& c : cases) EXPECT_EQ(MessageOf<EInOutError>(c.action), c.message) << c.what;
}

TEST_F(FileStreamTest, ShortReadIsAnErrorOnlyWhileTransfersAreExact) {
  const std::string path = dir_.File("four.bin");
  WriteFileText(path, "wxyz");
  TFileStream stream(path, OpenRead | ShareRead);
  char buffer[10];
  // Exact transfer is on by default. Once it is turned off, the short read returns the 4 bytes it
  // got, and a read at the end returns 0.
  EXPECT_THROW(stream.Read(buffer, 10), EInOutError);
  stream.Seek(0);
  stream.SetExactTransfer(false);
  EXPECT_EQ(stream.Read(buffer, 10), 4);
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
  EXPECT_TRUE(stream.EndOfStream());
  EXPECT_EQ(stream.Read(buffer, 10), 0);
}

TEST_F(FileStreamTest, CreateTruncatesAndOpenWithoutCreateKeepsContent) {
  const std::string path = dir_.File("keep.bin");
  WriteFileText(path, "0123456789");
  {
    // Opening without OpenCreate keeps all 10 bytes. The write at position 4 overwrites two of
    // them in place, and the block closes the stream before the file is read.
    TFileStream stream(path, OpenRead | OpenWrite);
    EXPECT_EQ(stream.Size(), 10);
    stream.Seek(4);
    stream.Write("ab", 2);
  }
  EXPECT_EQ(ReadFileText(path), "0123ab6789");
  // Adding OpenCreate truncates the existing file to zero bytes.
  TFileStream created(path, OpenRead | OpenWrite | OpenCreate);
  EXPECT_EQ(created.Size(), 0);
}

TEST_F(FileStreamTest, PositionsNeverWrapPastTheLargestStreamSize) {
  const std::string path = dir_.File("sparse.bin");
  TFileStream stream(path, OpenRead | OpenWrite | OpenCreate);
  // Seeking to INT32_MAX - 2 in an empty file and writing two bytes ends exactly at INT32_MAX. One
  // more byte is refused with the system's file-too-large text, and the size stays unchanged.
  stream.Seek(INT32_MAX - 2);
  EXPECT_EQ(stream.Write("ab", 2), 2);
  EXPECT_EQ(stream.Position(), INT32_MAX);
  EXPECT_EQ(stream.Size(), INT32_MAX);
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Write("c", 1); }), "Error writing to stream - File too large");
  EXPECT_EQ(stream.Size(), INT32_MAX) << "nothing written";
  // A file longer than a stream can address (made by another program) is refused, not wrapped.
  ASSERT_EQ(::truncate(path.c_str(), int64_t{3} << 30), 0);
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Size(); }), "IO-error: File too large");
  char byte;
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Read(&byte, 1); }), "IO-error: File too large");
}

TEST_F(FileStreamTest, HandleConstructorTakesOverTheDescriptor) {
  // A descriptor of -1 raises EOSError rather than EInOutError.
  EXPECT_THROW(TFileStream(-1), EOSError);
  const std::string path = dir_.File("handle.bin");
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  {
    // The stream owns the descriptor. After the block, F_GETFD fails, which shows the stream
    // closed it.
    TFileStream stream(fd);
    EXPECT_TRUE(stream.CanRead() && stream.CanWrite());
    stream.Write("hello", 5);
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the stream closed the descriptor";
  EXPECT_EQ(ReadFileText(path), "hello");
}

TEST_F(FileStreamTest, TemporaryFilesArePrivateAndDeleteRemovesThem) {
  // Two temporary files in one directory must get different names and mode 0600.
  auto first = TFileStream::CreateTemporary(dir_.Path().string());
  auto second = TFileStream::CreateTemporary(dir_.Path().string());
  ASSERT_NE(first->FileName(), second->FileName());
  struct stat info;
  ASSERT_EQ(::stat(first->FileName().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  first->Write("temp", 4);
  first->Seek(0);
  char buffer[4];
  EXPECT_EQ(first->Read(buffer, 4), 4);
  const std::string name = first->FileName();
  // The first Delete removes the file. A second Delete fails with the system's no-such-file text
  // and the name.
  first->Delete();
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(MessageOf<EInOutError>([&] { first->Delete(); }),
            "Error deleting \"" + name + "\" - No such file or directory");
  // In a missing directory, the failing name is the directory joined with the pixtrel-XXXXXX
  // template.
  EXPECT_EQ(MessageOf<EInOutError>([&] { TFileStream::CreateTemporary(dir_.File("absent")); }),
            "Error opening \"" + dir_.File("absent") + "/pixtrel-XXXXXX\" - No such file or directory");
}

}  // namespace

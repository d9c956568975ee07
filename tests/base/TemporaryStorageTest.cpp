/*
 * Checks that the process's temporary folder is a directory only its owner may use, and that a
 * parked buffer leaves its pointer null until Restore brings the same bytes back. It also checks
 * that AvailableMemory is positive and at most 2 GiB, and how FolderOf and SanitizedExtension
 * treat paths.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "base/PathUtils.h"
#include "base/TemporaryStorage.h"

using namespace pixtrel;

TEST(TemporaryStorage, PrivateFolderIsOwnerOnly) {
  struct stat info {};
  ASSERT_EQ(stat(ProcessTemporaryFolder().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Masking with 0777 drops the file-type bits, so only the permission bits are compared: read,
  // write and search for the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(TemporaryStorage, ParkedBlockComesBackOnlyThroughRestore) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[100000]);
  for (int i = 0; i < 100000; ++i) buffer[i] = static_cast<uint8_t>(i * 7);
  {
    TTemporaryStorageFile parked(buffer, 100000);
    // Parking takes the buffer away: the unique_ptr is expected to be emptied by the constructor.
    EXPECT_EQ(buffer, nullptr);
    parked.Restore();
    ASSERT_NE(buffer, nullptr);
    // Every 997th byte is sampled against the fill pattern; for example, index 997 holds 6979
    // truncated to a byte, 67.
    for (int i = 0; i < 100000; i += 997) ASSERT_EQ(buffer[i], static_cast<uint8_t>(i * 7));
    buffer.reset();
  }
  EXPECT_EQ(buffer, nullptr);  // the destructor only closes the file
}

TEST(TemporaryStorage, AvailableMemoryStaysWithinTwoGiB) {
  const int64_t available = AvailableMemory();
  EXPECT_GT(available, 0);
  EXPECT_LE(available, int64_t{2} << 30);
}

TEST(PathUtils, FolderAndSanitisedExtension) {
  EXPECT_EQ(FolderOf("/a/b/c.bmp"), "/a/b");
  EXPECT_EQ(FolderOf("c.bmp"), ".");
  EXPECT_EQ(FolderOf("/c.bmp"), "/");
  // Per this expectation, dots, slashes and the dollar sign are dropped, while letters, digits and
  // the underscore stay.
  EXPECT_EQ(SanitizedExtension("../x/y.B_1$"), "xyB_1");
  // Twenty-six letters come back as the first sixteen, so the result is capped at 16 characters.
  EXPECT_EQ(SanitizedExtension("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOP");
}

/*
 * Exercises TFileMappedBitmap, whose pixels can sit on the heap, in the paging file or in a
 * temporary file. They can be mapped whole or reached through a view window of whole rows that
 * moves as rows are asked for. The helpers write a pattern that depends on column, row and
 * channel, and they hash every row read through Row(), so a hash taken before a storage change
 * must match the one taken after it. Other checks count the temporary folder's entries and lower
 * the descriptor limit to make file creation fail.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "base/Exceptions.h"
#include "base/TemporaryStorage.h"
#include "image/FileMappedBitmap.h"
#include "support/BuildKind.h"

using namespace pixtrel;

namespace {

// Example: x 1, y 0, channel 2 gives 31 + 202 = 233; larger sums wrap modulo 256 through the cast.
uint8_t PatternByte(int32_t x, int32_t y, int32_t channel) {
  return static_cast<uint8_t>(x * 31 + y * 17 + channel * 101);
}

// Writes only through Row(), one row at a time, so it also works on windowed bitmaps; i /
// PixelSize() is the column and i % PixelSize() the channel.
void FillPattern(TLinearBitmap& bitmap) {
  const int32_t bytes = bitmap.Width() * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < bytes; ++i) row[i] = PatternByte(i / bitmap.PixelSize(), y, i % bitmap.PixelSize());
  }
}

// FNV-1a over every row, read through Row().
uint64_t RowHash(TLinearBitmap& bitmap) {
  uint64_t hash = 1469598103934665603u;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < bitmap.Width() * bitmap.PixelSize(); ++i) hash = (hash ^ row[i]) * 1099511628211u;
  }
  return hash;
}

// Counts the folder's entries other than . and ..; a folder that cannot be opened counts 0.
size_t TemporaryFolderEntries() {
  size_t count = 0;
  if (DIR* dir = opendir(ProcessTemporaryFolder().c_str())) {
    while (dirent* e = readdir(dir)) count += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
    closedir(dir);
  }
  return count;
}

}  // namespace

TEST(FileMappedBitmap, ViewWindowHoldsWholeRowsPlusOneByte) {
  TFileMappedBitmap bitmap;
  bitmap.AllocateIn(1000, 10, false, TPixelStorage::TemporaryFile, TPixelFormat::Indexed8);
  EXPECT_EQ(bitmap.ViewWindowSize(), 67108 * 1000 + 1);
  // 2500 bytes hold two whole rows of 1000 bytes, giving 2000 + 1.
  bitmap.SetWindowBytes(2500);
  EXPECT_EQ(bitmap.ViewWindowSize(), 2001);
  bitmap.SetWindowBytes(600);  // smaller than a row: one row plus a byte
  EXPECT_EQ(bitmap.ViewWindowSize(), 1001);
}

TEST(FileMappedBitmap, WindowedRowsWithASmallWindowAndAnOddRowSize) {
  // 333 x 3 bytes per row, windows of about 5000 bytes: views start at offsets that are not
  // multiples of the page size, and every few rows the view moves.
  for (TPixelStorage storage : {TPixelStorage::PagingFile, TPixelStorage::TemporaryFile}) {
    TFileMappedBitmap bitmap;
    // Set before AllocateIn so the allocation is windowed. A row is 333 x 3 = 999 bytes, so 5000
    // bytes hold 5 whole rows and the window is 4996 bytes.
    bitmap.SetWindowBytes(5000);
    bitmap.AllocateIn(333, 257, false, storage, TPixelFormat::Bgr24);
    ASSERT_TRUE(bitmap.IsWindowed());
    // A windowed bitmap has no single address for all its pixels.
    EXPECT_EQ(bitmap.Pixels(), nullptr);
    FillPattern(bitmap);
    for (int32_t y : {256, 0, 128, 5, 255, 1}) {  // random order: views move back and forth
      const uint8_t* row = bitmap.Row(y);
      for (int32_t x : {0, 166, 332}) ASSERT_EQ(row[x * 3 + 2], PatternByte(x, y, 2)) << x << "," << y;
    }
    // Twenty rows of 999 bytes exceed the window, yet EnsureRows returns them contiguous from row
    // 100; 19 * 999 + 998 is the last byte of row 119, which is channel 2 of column 332.
    const uint8_t* rows = bitmap.EnsureRows(100, 20);  // 20 rows in one view
    EXPECT_EQ(rows[19 * 999 + 998], PatternByte(332, 119, 2));
    EXPECT_EQ(*bitmap.PixelAddress(7, 200), PatternByte(7, 200, 0));
  }
}

TEST(FileMappedBitmap, RoundTripThroughEveryStorageKeepsThePixels) {
  TFileMappedBitmap bitmap;
  bitmap.Allocate(301, 77, TPixelFormat::Bgrx32);
  FillPattern(bitmap);
  const uint64_t hash = RowHash(bitmap);

  // SetStorage's third argument chooses a whole mapping (true) or a window (false); the hash is
  // compared after each move to show the pixels were carried over.
  bitmap.SetWindowBytes(10000);
  bitmap.SetStorage(true, TPixelStorage::TemporaryFile, false);
  EXPECT_TRUE(bitmap.IsWindowed());
  EXPECT_EQ(RowHash(bitmap), hash);
  bitmap.SetStorage(true, TPixelStorage::TemporaryFile, true);
  EXPECT_TRUE(bitmap.IsFileBacked());
  EXPECT_FALSE(bitmap.IsWindowed());
  ASSERT_NE(bitmap.Pixels(), nullptr);
  EXPECT_EQ(RowHash(bitmap), hash);
  bitmap.SetStorage(true, TPixelStorage::Memory, true);
  EXPECT_FALSE(bitmap.IsFileBacked());
  EXPECT_EQ(RowHash(bitmap), hash);
  bitmap.SetStorage(true, TPixelStorage::PagingFile, true);
  EXPECT_EQ(RowHash(bitmap), hash);

  TLinearBitmap copy;
  copy.MoveFrom(bitmap);  // from a descendant: copied, then the source is released
  EXPECT_FALSE(bitmap.HasImage());
  EXPECT_EQ(RowHash(copy), hash);
}

// Lowers the open-file limit to nothing for its lifetime, so that every new file fails.
class TNoNewFiles {
public:
  // Only the soft limit drops to zero and the hard limit stays, so the destructor may raise it
  // back; while the limit lasts, opening any descriptor fails.
  TNoNewFiles() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &none);
  }
  ~TNoNewFiles() { setrlimit(RLIMIT_NOFILE, &saved_); }
  TNoNewFiles(const TNoNewFiles&) = delete;
  TNoNewFiles& operator=(const TNoNewFiles&) = delete;

private:
  rlimit saved_{};
};

TEST(FileMappedBitmap, AFailedMoveToAFileKeepsTheHeapPixels) {
  // The sanitizers' runtime opens descriptors of its own (a pipe to probe memory) while it checks
  // the thrown exception, so a process without descriptors cannot run this test there.
  if (pixtrel::testing::kAddressSanitizer) GTEST_SKIP() << "needs a build without sanitizers";
  ProcessTemporaryFolder();  // the folder itself is not what should fail
  for (TPixelStorage storage : {TPixelStorage::PagingFile, TPixelStorage::TemporaryFile}) {
    for (bool wholeView : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "storage " << static_cast<int>(storage) << ", whole view " << wholeView);
      TFileMappedBitmap bitmap;
      bitmap.Allocate(53, 19, TPixelFormat::Bgr24);
      FillPattern(bitmap);
      const uint64_t hash = RowHash(bitmap);
      {
        TNoNewFiles noFiles;
        EXPECT_THROW(bitmap.SetStorage(true, storage, wholeView), Exception);
      }
      EXPECT_TRUE(bitmap.HasImage());
      EXPECT_FALSE(bitmap.IsFileBacked());
      ASSERT_NE(bitmap.Pixels(), nullptr);
      EXPECT_EQ(RowHash(bitmap), hash);
      bitmap.SetStorage(true, storage, wholeView);  // and the move works once files can be made again
      EXPECT_TRUE(bitmap.IsFileBacked());
      EXPECT_EQ(RowHash(bitmap), hash);
    }
  }
}

TEST(FileMappedBitmap, FlatOperationsOnAWindowedBitmapMapItWhole) {
  TFileMappedBitmap bitmap;
  bitmap.SetWindowBytes(4096);
  bitmap.AllocateIn(50, 200, false, TPixelStorage::PagingFile, TPixelFormat::Bgr24);
  // A fill over the whole image maps the windowed bitmap whole, as the IsWindowed check after it
  // shows.
  bitmap.FillColor(0x0000FF);  // red
  EXPECT_FALSE(bitmap.IsWindowed());
  EXPECT_EQ(bitmap.GetPixelColor(49, 199), 0x0000FFu);

  bitmap.SetStorage(true, TPixelStorage::PagingFile, false);
  EXPECT_FALSE(bitmap.IsGrayScale());
  bitmap.SetStorage(true, TPixelStorage::PagingFile, false);
  // Growing to 60 wide and cutting to 10 high keeps the red top-left part, fills the new columns
  // white and leaves the pixels no longer file backed.
  bitmap.ResizeCanvas(60, 10, 0, 0, 0xFFFFFF);
  EXPECT_FALSE(bitmap.IsFileBacked());
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(bitmap.GetPixelColor(59, 9), 0xFFFFFFu);
}

TEST(FileMappedBitmap, AllocateInTheSameSizeKeepsTheBitmapButMovesIt) {
  TFileMappedBitmap bitmap;
  bitmap.Allocate(10, 10, TPixelFormat::Indexed8);
  bitmap.Palette()[5] = {1, 2, 3};
  // Same size and format: the palette survives while the pixels move to the paging file.
  bitmap.AllocateIn(10, 10, true, TPixelStorage::PagingFile, TPixelFormat::Indexed8);
  EXPECT_TRUE(bitmap.IsFileBacked());
  EXPECT_EQ(bitmap.Palette()[5], (TPaletteEntry{1, 2, 3}));
  // A zero width throws and leaves no image at all.
  EXPECT_THROW(bitmap.AllocateIn(0, 10, true, TPixelStorage::Memory, TPixelFormat::Bgr24), ELinearBitmap);
  EXPECT_FALSE(bitmap.HasImage());
}

TEST(FileMappedBitmap, PlaceImageOntoItselfInWindowedMode) {
  TFileMappedBitmap bitmap;
  bitmap.SetWindowBytes(2000);
  bitmap.AllocateIn(100, 100, false, TPixelStorage::TemporaryFile, TPixelFormat::Indexed8);
  FillPattern(bitmap);
  // At 100 bytes per row, a 2000-byte window holds 20 rows, so rows 0..9 and 60..69 never share a
  // view; row 70 lies outside the copy and keeps its own pattern.
  bitmap.PlaceImage(bitmap, 0, 60, 100, 10);  // rows 0..9 to rows 60..69: far apart views
  EXPECT_EQ(bitmap.Row(65)[42], PatternByte(42, 5, 0));
  EXPECT_EQ(bitmap.Row(70)[42], PatternByte(42, 70, 0));
}

TEST(MemoryMappedFile, UnalignedViewsAndTheRangeLimit) {
  auto mapping = TMemoryMappedFile::CreateInTemporaryFile(int64_t{5} << 30, false);  // sparse
  // The offset is 123 bytes past a granularity boundary; the view starts at that boundary, while
  // MapView returns the address of the requested byte.
  const int64_t offset = TMemoryMappedFile::Granularity() * 3 + 123;
  uint8_t* at = mapping->MapView(1000, offset);
  at[0] = 77;
  EXPECT_EQ(mapping->ViewOffset(), offset - 123);
  EXPECT_EQ(mapping->AddressOf(offset, 1000), at);
  // AddressOf answers only for ranges inside the mapped 1000 bytes.
  EXPECT_EQ(mapping->AddressOf(offset, 1001), nullptr);
  // Mapping again and reading 77 shows that the write reached the file.
  mapping->MapView(16, offset);
  EXPECT_EQ(*mapping->AddressOf(offset, 1), 77);
  try {
    // A view of 0xFFFFFFFF bytes at this offset is refused, and no view is left mapped.
    mapping->MapView(int64_t{0xFFFFFFFF}, TMemoryMappedFile::Granularity() + 1);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TMemoryMappedFile: Range overflow");
  }
  EXPECT_EQ(mapping->View(), nullptr);
}

// A bitmap of more than 2 GiB in a temporary file: filled, spot-checked, too large for memory,
// and no file of it visible anywhere.
TEST(FileMappedBitmap, LargerThan2GiBInATemporaryFile) {
  constexpr int32_t kSide = 26800;  // 26800 x 26800 x 3 = 2 154 720 000 bytes
  const size_t entriesBefore = TemporaryFolderEntries();
  TFileMappedBitmap bitmap;
  bitmap.AllocateIn(kSide, kSide, false, TPixelStorage::TemporaryFile, TPixelFormat::Bgr24);
  EXPECT_EQ(bitmap.TotalSize(), int64_t{kSide} * kSide * 3);
  // Size() reports -1 for this image, while TotalSize() carries the real byte count.
  EXPECT_EQ(bitmap.Size(), -1);
  // The temporary file adds no entry to the folder.
  EXPECT_EQ(TemporaryFolderEntries(), entriesBefore);
  bitmap.Fill(0x5A);
  for (int32_t y : {kSide - 1, 0, kSide / 2}) {
    uint8_t* p = bitmap.PixelAddress(kSide - 1, y);
    EXPECT_EQ(p[2], 0x5A);
    // Channel 0 gets the row's low byte: row 26799 stores 175 and row 13400 stores 88.
    p[0] = static_cast<uint8_t>(y);
  }
  EXPECT_EQ(*bitmap.PixelAddress(kSide - 1, kSide - 1), static_cast<uint8_t>(kSide - 1));
  EXPECT_EQ(*bitmap.PixelAddress(kSide - 1, kSide / 2), static_cast<uint8_t>(kSide / 2));
  // Moving to memory and a color fill both throw ELinearBitmap and leave the bitmap windowed.
  EXPECT_THROW(bitmap.SetStorage(true, TPixelStorage::Memory, true), ELinearBitmap);
  EXPECT_THROW(bitmap.FillColor(0x123456), ELinearBitmap);
  EXPECT_TRUE(bitmap.IsWindowed());
  EXPECT_THROW(bitmap.AllocateIn(kSide, kSide, true, TPixelStorage::PagingFile, TPixelFormat::Bgr24), ELinearBitmap);
}

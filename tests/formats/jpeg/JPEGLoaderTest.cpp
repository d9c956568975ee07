// The JPEG loader in the registry: what it claims, what bitmaps it gives, scaled previews,
// damaged files, the pixel formats it saves and the options sheet.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGErrorManager.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGSaveOptions.h"
#include "formats/jpeg/JPEGTestSupport.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemStream.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using pixtrel::testing::ReadFileBytes;
using test::JPEGFixture;
using test::PackedPixels;

// Copies the file into a writable memory stream and rewinds it with Seek(0), so the loader reads
// from the start. The JPEG options go into generic TLoadOptions. The findings pointer is
// dereferenced, so the loader must always report TJPEGLoadFindings.
TJPEGLoadFindings LoadBytes(const std::vector<uint8_t>& file, TLinearBitmap& bitmap,
                            const TJPEGLoadOptions& options = {}) {
  TMemStream stream;
  stream.Write(file.data(), int32_t(file.size()));
  stream.Seek(0);
  TLoadOptions call;
  call.Put(options);
  return *JPEGLoader().LoadFromStream(stream, "JPG", bitmap, call).Find<TJPEGLoadFindings>();
}

TEST(JPEGLoader, RegisteredForItsExtensions) {
  TBitmapLoaders& registry = BitmapLoaders();
  // Extensions match in any letter case. JPE is read but not written, so asking for its saver
  // throws EUnsupportedFileFormat.
  for (const char* ext : {"JPG", "jpeg", "Jpe"}) EXPECT_EQ(&registry.FindLoader(ext), &JPEGLoader()) << ext;
  EXPECT_EQ(&registry.FindSaver("JPEG"), &JPEGLoader());
  EXPECT_THROW(registry.FindSaver("JPE"), EUnsupportedFileFormat);
  EXPECT_EQ(JPEGLoader().GetLoadFilter(), "Joint Picture Expert Group (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe");
  EXPECT_EQ(JPEGLoader().GetSaveFilter(), "Joint Picture Expert Group (*.jpg)|*.jpg");
}

TEST(JPEGLoader, ColorAndGrayFilesThroughTheBitmap) {
  BitmapLoaders();
  TLinearBitmap color;
  color.LoadFromFile(JPEGFixture("colour.jpg"));
  EXPECT_EQ(color.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(PackedPixels(color), test::ReadPnmAsBgr(JPEGFixture("colour.ppm")).pixels);

  TLinearBitmap gray;
  gray.LoadFromFile(JPEGFixture("grey.jpg"));
  // A greyscale JPEG loads as Indexed8 rather than a 24-bit image.
  ASSERT_EQ(gray.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_TRUE(gray.IsGrayScale());  // the palette is the grey ramp
  EXPECT_EQ(PackedPixels(gray), test::ReadPnmAsBgr(JPEGFixture("grey.pgm")).pixels);
}

// colour.jpg is 61 x 45. A maximum of 30 x 20 takes 1/2 (31 x 23), because 1/4 gives only 16 x 12;
// a maximum of 10 x 10 takes 1/4, because 1/8 gives 8 x 6.
TEST(JPEGLoader, PreviewScaleFollowsTheMaximumSize) {
  struct {
    int32_t max_width, max_height;
    const char* reference;
  } cases[] = {{10, 10, "colour_quarter.ppm"},
               {1, 1, "colour_eighth.ppm"},
               {30, 20, "colour_half.ppm"},
               {INT32_MAX, INT32_MAX, "colour.ppm"}};
  const std::vector<uint8_t> file = ReadFileBytes(JPEGFixture("colour.jpg"));
  for (const auto& c : cases) {
    TLinearBitmap bitmap;
    const TJPEGLoadFindings found = LoadBytes(file, bitmap, {c.max_width, c.max_height});
    const test::TPnmImage reference = test::ReadPnmAsBgr(JPEGFixture(c.reference));
    EXPECT_EQ(bitmap.Width(), reference.width) << c.reference;
    EXPECT_EQ(PackedPixels(bitmap), reference.pixels) << c.reference;
    // The full size is reported whatever scale was used for the preview.
    EXPECT_EQ(found.FullWidth, 61);
    EXPECT_EQ(found.FullHeight, 45);
  }
}

TEST(JPEGLoader, DamagedFileLeavesTheImageIntact) {
  TLinearBitmap bitmap(7, 5, TPixelFormat::Bgr24);
  bitmap.FillColor(MakeColor(1, 2, 3));
  const TLinearBitmap before(bitmap);
  std::vector<uint8_t> file = ReadFileBytes(JPEGFixture("colour.jpg"));
  file.resize(file.size() / 2);
  // Half a file must raise EJPEG and leave the bitmap's 7 x 5 size and pixels as they were.
  EXPECT_THROW(LoadBytes(file, bitmap), EJPEG);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(PackedPixels(bitmap), PackedPixels(before));
}

std::vector<uint8_t> Saved(const TLinearBitmap& bitmap, int quality = 90) {
  // Encodes at a fixed quality, 90 by default, without any target-size search.
  return EncodeJPEGFile(bitmap, {.Quality = quality});
}

TEST(JPEGLoader, SavesEveryPixelFormat) {
  BitmapLoaders();
  TLinearBitmap color;
  color.LoadFromFile(JPEGFixture("colour.jpg"));

  TLinearBitmap bgrx(color);  // Bgrx32: the fourth byte is dropped
  bgrx.ConvertTo(TPixelFormat::Bgrx32);
  for (int32_t y = 0; y < bgrx.Height(); ++y)
    for (int32_t x = 0; x < bgrx.Width(); ++x) bgrx.PixelAddress(x, y)[3] = uint8_t(x * 31 + y);
  EXPECT_EQ(Saved(bgrx), Saved(color));

  TLinearBitmap gray;
  gray.LoadFromFile(JPEGFixture("grey.jpg"));
  TLinearBitmap gray16(gray.Width(), gray.Height(), TPixelFormat::Gray16);  // by the high byte
  for (int32_t y = 0; y < gray.Height(); ++y)
    for (int32_t x = 0; x < gray.Width(); ++x) gray16.SetPixelValue(x, y, gray.GetPixelValue(x, y) * 256 + x);
  EXPECT_EQ(Saved(gray16), Saved(gray));

  TLinearBitmap indexed(color);  // a colour palette goes through the palette
  // Converting from colour gives a colour palette, and expanding it to Bgr24 must encode to the
  // same file.
  indexed.ConvertTo(TPixelFormat::Indexed8);
  TLinearBitmap expanded(indexed);
  expanded.ConvertTo(TPixelFormat::Bgr24);
  EXPECT_EQ(Saved(indexed), Saved(expanded));

  // Grey images are written with one component and load back as grey.
  for (const TLinearBitmap* image : {&gray, &gray16}) {
    TLinearBitmap reloaded;
    LoadBytes(Saved(*image), reloaded);
    EXPECT_EQ(reloaded.PixelFormat(), TPixelFormat::Indexed8);
  }
}

TEST(JPEGLoader, FailedSaveKeepsTheOriginalFile) {
  BitmapLoaders();
  test::TempDir folder;
  const std::string target = folder.File("keep.jpg");
  const std::vector<uint8_t> original = ReadFileBytes(JPEGFixture("colour.jpg"));
  test::WriteFileBytes(target, original);
  const TLinearBitmap empty;
  // An empty bitmap cannot be encoded; the existing file must stay byte-identical afterwards.
  EXPECT_THROW(empty.SaveToFile(target), EJPEG);
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST(JPEGLoader, TargetSizeFromTheOptionsSheet) {
  BitmapLoaders();
  TLinearBitmap color;
  color.LoadFromFile(JPEGFixture("colour.jpg"));
  TJPEGSaveOptions options;
  // A 1 KB target: the file must fit in 1024 bytes yet be larger than the quality-1 file, so the
  // search settles above quality 1.
  ApplyJPEGOptions({90, true, 1}, options);  // 1 KB
  const std::vector<uint8_t> file = EncodeJPEGFile(color, options);
  EXPECT_LE(file.size(), 1024u);
  EXPECT_GT(file.size(), Saved(color, 1).size());
}

TEST(JPEGSaveOptions, SheetSetsQualityAndTargetSize) {
  TJPEGSaveOptions options;
  EXPECT_EQ(JPEGOptionsInitialQuality(options), 90);
  options.Quality = 42;
  EXPECT_EQ(JPEGOptionsInitialQuality(options), 42);

  // With the target switched off, the quality is kept and TargetSize is -1.
  ApplyJPEGOptions({70, false, 100}, options);
  EXPECT_EQ(options.Quality, 70);
  EXPECT_EQ(options.TargetSize, -1);

  // With the target switched on, Quality becomes 100 and TargetSize is the size in KB times 1024:
  // 100 gives 102400.
  ApplyJPEGOptions({70, true, 100}, options);
  EXPECT_EQ(options.Quality, 100);
  EXPECT_EQ(options.TargetSize, 102400);

  // 2000000000 KB is 2048000000000 bytes, which TargetSize holds as a 64-bit value.
  ApplyJPEGOptions({70, true, 2000000000}, options);  // beyond 32 bits once in bytes
  EXPECT_EQ(options.TargetSize, int64_t{2000000000} * 1024);
}

}  // namespace
}  // namespace pixtrel

/*
 * Tests that a 256-entry byte lookup table gives the expected bytes when applied to bitmaps and
 * palettes. On a photo, applying to all bytes and to green alone must match two stored results,
 * and mapping from the photo into another image must give the same bytes while leaving the photo
 * unchanged. A large padded image must come out the same from one thread on the byte loop and from
 * many threads. Palettes and Bgrx32 must change only their colour bytes, and unsupported formats,
 * mismatched sizes and a bad channel must give messages.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ToneFixtures.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TLut ReferenceLut() {
  const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::ToneData("lut.bin"));
  TLut lut{};
  // At most 256 bytes are copied; if the file is shorter, the remaining entries stay zero from the
  // value-initialised table.
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 256), lut.begin());
  return lut;
}

TEST(ApplyMap, EqualsNumpyOnARealPhoto) {
  const TLut lut = ReferenceLut();
  const std::vector<uint8_t> expected = testing::ReadFileBytes(testing::ToneData("rose_lut.bin"));
  const TLinearBitmap rose = testing::RosePhoto();
  const size_t size = static_cast<size_t>(rose.Width()) * rose.Height() * 3;
  // The file holds two results back to back, each width times height times 3 bytes: all bytes
  // first, then green only. The assert stops before slicing past the end if the length differs.
  ASSERT_EQ(expected.size(), 2 * size);

  TLinearBitmap allBytes(rose);
  ApplyMapToBitmap(lut, allBytes, kChannelAllBytes);
  EXPECT_EQ(testing::PixelBytes(allBytes), std::vector<uint8_t>(expected.begin(), expected.begin() + size));

  TLinearBitmap green(rose);
  ApplyMapToBitmap(lut, green, kChannelGreen);
  EXPECT_EQ(testing::PixelBytes(green), std::vector<uint8_t>(expected.begin() + size, expected.end()));

  // From the original into another image: the same bytes, the source untouched.
  TLinearBitmap target(rose);
  ApplyMapFrom(lut, rose, target, kChannelAllBytes);
  EXPECT_EQ(testing::PixelBytes(target), testing::PixelBytes(allBytes));
  // A fresh load of the fixture shows that ApplyMapFrom only read the photo.
  TLinearBitmap untouched = testing::RosePhoto();
  EXPECT_EQ(testing::PixelBytes(rose), testing::PixelBytes(untouched));
}

TEST(ApplyMap, ThreadsAndByteLoopsGiveTheSameBytes) {
  // Above the 2 MiB split limit, with an odd width so rows do not end on 8-byte boundaries,
  // and a padded stride whose padding must stay as it was.
  const TLut lut = ReferenceLut();
  // Two runs: the default stride (0), then 3008 bytes per line, five more than the 3003 pixel
  // bytes of a row.
  for (const int32_t stride : {0, 1001 * 3 + 5}) {
    TLinearBitmap image;
    image.Allocate(1001, 800, TPixelFormat::Bgr24, stride);
    // The fill runs first so the padding holds 0xEE; the loop below writes only pixel bytes, so
    // the padding check on row 5 has a known value.
    image.Fill(0xEE);
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < image.Width() * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 31 + y * 17);
    const TLinearBitmap original(image);
    TLinearBitmap single(image);
    {
      // One thread through the portable byte loop, the others through the wide permutes where
      // the processor has them.
      ProcessorCountOverride one(1);
      // The call returns the earlier setting, which is restored before the scope ends so later
      // runs are not affected.
      const bool previous = AllowWideTableLookup(false);
      ApplyMapToBitmap(lut, single, kChannelAllBytes);
      AllowWideTableLookup(previous);
    }
    {
      ProcessorCountOverride many(8);
      ApplyMapToBitmap(lut, image, kChannelAllBytes);
    }
    EXPECT_EQ(testing::PixelBytes(single), testing::PixelBytes(image));
    // Spot checks at the first and last columns and at three rows, against the table applied to
    // the original, so two runs that agree but are both wrong still fail.
    for (int32_t y : {0, 399, 799})
      for (int32_t x : {0, 1000})
        for (int32_t c = 0; c < 3; ++c)
          EXPECT_EQ(image.PixelAddress(x, y)[c], lut[original.PixelAddress(x, y)[c]]) << x << "," << y;
    if (stride != 0) {
      ASSERT_EQ(image.BytesPerLine(), stride);
      EXPECT_EQ(image.Row(5)[1001 * 3], 0xEE);  // padding is not a pixel
    }
  }
}

TEST(ApplyMap, PalettesAndBgrx32MapOnlyTheirColors) {
  TLut invert;
  for (size_t i = 0; i < 256; ++i) invert[i] = static_cast<uint8_t>(255 - i);
  TPalette palette{};
  palette[3] = {10, 20, 30};
  // With the inverting table, green only: 20 becomes 235.
  ApplyMapToPalette(invert, palette, kChannelGreen);
  EXPECT_EQ(palette[3], (TPaletteEntry{10, 235, 30}));
  // Applied to the entry already changed: 10 to 245, 235 back to 20, 30 to 225.
  ApplyMapToPalette(invert, palette, kChannelAllBytes);
  EXPECT_EQ(palette[3], (TPaletteEntry{245, 20, 225}));

  TLinearBitmap image(2, 1, TPixelFormat::Bgrx32);
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::copy(std::begin(pixels), std::end(pixels), image.Row(0));
  ApplyMapToBitmap(invert, image, kChannelAllBytes);
  // Every fourth byte (4 and 8) is left alone; the others are inverted, for example 1 to 254.
  const uint8_t expected[] = {254, 253, 252, 4, 250, 249, 248, 8};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.Row(0)));
}

TEST(ApplyMap, RefusesWhatItCannotMap) {
  TLut lut{};
  TLinearBitmap gray16(2, 2, TPixelFormat::Gray16), a(2, 2, TPixelFormat::Bgr24), b(3, 2, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { ApplyMapToBitmap(lut, gray16, kChannelAllBytes); }),
            "Unsupported pixel format");
  // b is 3 wide and a is 2 wide, so the sizes differ.
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { ApplyMapFrom(lut, b, a, kChannelAllBytes); }),
            "Invalid bitmap size");
  EXPECT_EQ(testing::MessageOf([&] { ApplyMapToBitmap(lut, a, -1); }), "Invalid channel");
}

}  // namespace
}  // namespace pixtrel

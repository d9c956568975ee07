/*
 * Tests inversion of 8-bit images. InvertBitmap maps each pixel byte through InversionTable, which
 * inverts in linear light for a given gamma, and InvertPalette inverts only the palette of indexed
 * images. Results are checked against a reference negated by ImageMagick, the table's formula, a
 * single-threaded run and untouched row padding.
 */
#include "processing/filters/InvertBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TEST(InvertBitmap, GrayPngAtGammaOneEqualsImageMagicksNegate) {
  BitmapLoaders();
  const std::string folder = std::string(PIXTREL_TEST_DATA) + "/operations/";
  TLinearBitmap image, expected;
  image.LoadFromFile(folder + "grey8.png");
  expected.LoadFromFile(folder + "grey8_negate.png");
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  // At gamma 1 this must equal a plain negate, 255 - v.
  InvertBitmap(image, 1);
  ASSERT_EQ(expected.Width(), image.Width());
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x)
      ASSERT_EQ(image.GetPixelColor(x, y), expected.GetPixelColor(x, y)) << x << "," << y;
}

TEST(InvertBitmap, GammaTableInvertsInLinearLight) {
  const auto table = InversionTable(2.2);
  EXPECT_EQ(table[0], 255);
  EXPECT_EQ(table[255], 0);
  // round(255 * (1 - 0.5^2.2)^(1/2.2)) for v = 127.5 is near 230; check one entry exactly.
  const double v = 100 / 255.0;
  EXPECT_EQ(table[100], std::nearbyint(255 * std::pow(1 - std::pow(v, 2.2), 1 / 2.2)));
  // The table never rises as its input grows.
  for (int i = 1; i < 256; ++i) EXPECT_LE(table[i], table[i - 1]);
  EXPECT_EQ(testing::MessageOf([] { InversionTable(0); }), "Invalid gamma");
}

TEST(InvertBitmap, PaletteImagesChangeOnlyThePalette) {
  TLinearBitmap image(3, 2, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < 6; ++i) image.Pixels()[i] = static_cast<uint8_t>(i * 40);
  image.Palette()[40] = {10, 20, 30};
  const TLinearBitmap original(image);
  InvertPalette(image, 1);
  EXPECT_TRUE(std::equal(image.Pixels(), image.Pixels() + 6, original.Pixels()));
  // At gamma 1 each component becomes 255 minus itself: 10, 20, 30 turn into 245, 235, 225, and
  // entry 0, black, turns into white.
  EXPECT_EQ(image.Palette()[40], (TPaletteEntry{245, 235, 225}));
  EXPECT_EQ(image.Palette()[0], (TPaletteEntry{255, 255, 255}));
  TLinearBitmap color(1, 1, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { InvertPalette(color, 1); }), "Unsupported pixel format");
}

TEST(InvertBitmap, LargeImagesGiveTheSameResultOnAnyNumberOfThreads) {
  // 1100 x 700 x 3 = 2,310,000 bytes, above 2 MiB = 2,097,152.
  TLinearBitmap image(1100, 700, TPixelFormat::Bgr24);  // above 2 MiB: split over rows
  for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(i * 7 + i / 3001);
  TLinearBitmap one(image), many(image);
  {
    ProcessorCountOverride single(1);
    InvertBitmap(one, 2.2);
  }
  {
    ProcessorCountOverride eight(8);
    InvertBitmap(many, 2.2);
  }
  const auto table = InversionTable(2.2);
  for (int32_t i = 0; i < image.Size(); ++i) {
    // Both runs must equal the table applied byte by byte.
    ASSERT_EQ(one.Pixels()[i], table[image.Pixels()[i]]) << i;
    ASSERT_EQ(many.Pixels()[i], one.Pixels()[i]) << i;
  }
}

// With a gamma every byte of every pixel goes through the table, whatever the format (the
// fourth byte of 32-bit pixels and both bytes of 16-bit grey included); padding stays.
TEST(InvertBitmap, GammaMapsEveryPixelByteOfEveryFormat) {
  const auto table = InversionTable(2.2);
  for (TPixelFormat format :
       {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24, TPixelFormat::Bgrx32}) {
    SCOPED_TRACE(static_cast<int>(format));
    TLinearBitmap image;
    // Rows are 151 bytes, 37 x 4 + 3, so every format has padding after its pixels: 114 bytes for
    // Indexed8 and 3 for Bgrx32.
    image.Allocate(37, 3, format, 37 * 4 + 3);
    // The fill also puts 0x5A into the padding. The pixel bytes are overwritten next, so only the
    // padding keeps this value.
    image.Fill(0x5A);
    const int32_t rowBytes = 37 * image.PixelSize();
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t b = 0; b < rowBytes; ++b) image.Row(y)[b] = static_cast<uint8_t>(b * 11 + y * 5);
    const TLinearBitmap original(image);
    InvertBitmap(image, 2.2);
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t b = 0; b < rowBytes; ++b) ASSERT_EQ(image.Row(y)[b], table[original.Row(y)[b]]) << y << " " << b;
      for (int32_t b = rowBytes; b < image.BytesPerLine(); ++b) ASSERT_EQ(image.Row(y)[b], 0x5A) << "padding";
    }
  }
}

}  // namespace
}  // namespace pixtrel

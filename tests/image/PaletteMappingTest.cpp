#include "image/PaletteMapping.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "image/ColorCount.h"
#include "processing/reduction/ReductionFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::ColorAt;
using testing::ColorRow;

TEST(ColorCount, CountsDistinctColorsOfEachFormat) {
  TLinearBitmap color = ColorRow({0x000000, 0xFFFFFF, 0x000000, 0x010000, 0x000001, 0xFFFFFF});
  EXPECT_EQ(CountColors(color), 4);
  color.ConvertTo(TPixelFormat::Bgrx32);
  color.Row(0)[3] = 99;  // the fourth byte is no colour
  EXPECT_EQ(CountColors(color), 4);
  TLinearBitmap indexed(5, 1, TPixelFormat::Indexed8);
  for (int32_t x = 0; x < 5; ++x) indexed.Row(0)[x] = static_cast<uint8_t>(x % 3);
  EXPECT_EQ(CountColors(indexed), 3);
  EXPECT_EQ(CountColors(testing::RandomImage(300, 300, TPixelFormat::Indexed8, 1)), 256);
}

TEST(MapToPalette, WithoutPaletteTakesTheFirstColorsInRasterOrder) {
  TLinearBitmap image = ColorRow({0x102030, 0x0000FF, 0x102030, 0x00FF00});
  MapToPalette(image, nullptr);
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  const uint8_t expected[] = {0, 1, 0, 2};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(image.Row(0)[x], expected[x]);
  EXPECT_EQ(PaletteEntryColor(image.Palette()[2]), 0x00FF00u);
  EXPECT_EQ(PaletteEntryColor(image.Palette()[3]), 0u);  // the rest is black
}

// With more than 256 colours the first 256 form the palette; later colours take the nearest.
TEST(MapToPalette, ColorsPastTheFirst256TakeTheNearestEntry) {
  TLinearBitmap image(300, 1, TPixelFormat::Bgr24);
  for (int32_t x = 0; x < 256; ++x) image.SetPixelColor(x, 0, MakeColor(static_cast<uint8_t>(x), 0, 0));
  for (int32_t x = 256; x < 300; ++x) image.SetPixelColor(x, 0, MakeColor(static_cast<uint8_t>(x - 256), 3, 0));
  MapToPalette(image, nullptr);
  for (int32_t x = 256; x < 300; ++x) EXPECT_EQ(image.Row(0)[x], x - 256);
}

TEST(MapToPalette, GivenPaletteMapsByNearestColorFirstEntryWinning) {
  TPalette palette{};  // all black but two entries
  palette[5] = {0, 0, 200};
  palette[6] = {0, 0, 200};  // equal to 5: never chosen
  palette[7] = {200, 200, 200};
  TLinearBitmap image = ColorRow({MakeColor(190, 10, 0), 0xC8C8C8, MakeColor(20, 0, 0), 0x010203});
  MapToPalette(image, palette.data());
  EXPECT_EQ(image.Row(0)[0], 5);
  EXPECT_EQ(image.Row(0)[1], 7);
  EXPECT_EQ(image.Row(0)[2], 0);
  EXPECT_EQ(image.Row(0)[3], 0);
}

TEST(MapToPalette, PaletteImageIsRemappedEntryByEntry) {
  TLinearBitmap image(2, 1, TPixelFormat::Indexed8);  // grey ramp
  image.Row(0)[0] = 10;
  image.Row(0)[1] = 250;
  TPalette palette{};
  palette[1] = {255, 255, 255};
  MapToPalette(image, palette.data());
  EXPECT_EQ(image.Row(0)[0], 0);
  EXPECT_EQ(image.Row(0)[1], 1);
  EXPECT_EQ(image.Palette()[1], (TPaletteEntry{255, 255, 255}));

  // An equal palette changes nothing.
  TLinearBitmap same(1, 1, TPixelFormat::Indexed8);
  same.Row(0)[0] = 77;
  MapToPalette(same, kGrayPalette.data());
  EXPECT_EQ(same.Row(0)[0], 77);
}

TEST(MapToPalette, SixteenBitGrayGoesThroughColor) {
  TLinearBitmap gray(2, 1, TPixelFormat::Gray16);
  gray.SetPixelValue(0, 0, 0x1200);
  gray.SetPixelValue(1, 0, 0xFF00);
  MapToPalette(gray, nullptr);
  ASSERT_EQ(gray.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(ColorAt(gray, 0, 0), 0x121212u);
  EXPECT_EQ(ColorAt(gray, 1, 0), 0xFFFFFFu);
}

TEST(CollectPalette, MostFrequentFirstCountingTheWholeImage) {
  // Counts: A 2, B 4, C 2; D comes after the limit of three colours and is left out, but the
  // known colours are counted to the end. A and C tie: first appearance decides.
  const TColor a = 0x0000AA, b = 0x00BB00, c = 0xCC0000, d = 0x111111;
  const TLinearBitmap image = ColorRow({a, b, c, b, c, b, d, d, a, b});
  TPalette palette;
  EXPECT_EQ(CollectPalette(image, palette, 3), 3);
  EXPECT_EQ(PaletteEntryColor(palette[0]), b);
  EXPECT_EQ(PaletteEntryColor(palette[1]), a);
  EXPECT_EQ(PaletteEntryColor(palette[2]), c);
  EXPECT_EQ(PaletteEntryColor(palette[3]), 0u);
  TLinearBitmap indexed(1, 1, TPixelFormat::Indexed8);
  EXPECT_THROW(CollectPalette(indexed, palette, 10), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

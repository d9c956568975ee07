/*
 * Checks the color helpers: packing red into the low byte, gray levels, mixing two colors by
 * weight, nearest palette entries and evenly spaced gray ramps.
 */
#include "image/Color.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

TEST(Color, PackingAndGrayLevel) {
  EXPECT_EQ(MakeColor(0x11, 0x22, 0x33), 0x332211u);
  EXPECT_EQ(ColorToBgr(0x332211), 0x112233u);
  // Pure red gives 85, a third of 255, while white gives 255.
  EXPECT_EQ(GrayLevel(MakeColor(255, 0, 0)), 85);
  EXPECT_EQ(GrayLevel(MakeColor(255, 255, 255)), 255);
  EXPECT_EQ(GrayLevel(0xFF000000u), 0);  // the top byte is ignored
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(kGrayPalette[i], (TPaletteEntry{uint8_t(i), uint8_t(i), uint8_t(i)}));
  }
}

TEST(Color, MixColors) {
  const TColor a = MakeColor(200, 0, 10), b = MakeColor(100, 255, 11);
  EXPECT_EQ(MixColors(a, b, 0, 4), b);
  EXPECT_EQ(MixColors(a, b, 4, 4), a);
  // (1 * 100 + 1 * 200) / 2 = 150; (255 + 0) / 2 = 127.5 -> 128 (even); (11 + 10) / 2 = 10.5 -> 10.
  EXPECT_EQ(MixColors(a, b, 1, 2), MakeColor(150, 128, 10));
  // 1/3 in single precision is slightly above a third: 3 * 85 * r rounds to 85, not below.
  EXPECT_EQ(MixColors(MakeColor(85, 0, 0), MakeColor(85, 0, 0), 1, 3), MakeColor(85, 0, 0));
  // With zero total weight, ColorB comes back with its top byte cleared.
  EXPECT_EQ(MixColors(a, 0xFF000000u | b, 0, 0), b);  // Total 0: no division, ColorB
  EXPECT_EQ(MixColors(a, b, 3, 4) >> 24, 0u);
}

TEST(Color, NearestPaletteIndex) {
  TPalette palette{};
  palette[3] = {0, 0, 200};
  palette[9] = {0, 0, 200};
  palette[10] = {0, 0, 100};
  // Entries 3 and 9 are equally near, and the lower index wins.
  EXPECT_EQ(NearestPaletteIndex(MakeColor(190, 0, 0), palette.data()), 3);  // first of two
  EXPECT_EQ(NearestPaletteIndex(MakeColor(110, 0, 0), palette.data()), 10);
  // The unset entries are black, so a dark gray maps to index 0.
  EXPECT_EQ(NearestPaletteIndex(MakeColor(10, 10, 10), palette.data()), 0);
  EXPECT_EQ(NearestPaletteIndex(MakeColor(77, 77, 77), kGrayPalette.data()), 77);
}

TEST(Color, GrayRampCounts) {
  TPaletteEntry ramp[5];
  GrayRamp(ramp, 5);
  // Five entries step by 255/4 with truncation: 63.75 gives 63, 127.5 gives 127 and 191.25 gives
  // 191.
  const uint8_t levels[] = {0, 63, 127, 191, 255};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ramp[i], (TPaletteEntry{levels[i], levels[i], levels[i]}));
  TPaletteEntry single[2] = {{9, 9, 9}, {9, 9, 9}};
  GrayRamp(single, 1);  // no division by zero; one black entry
  EXPECT_EQ(single[0], (TPaletteEntry{0, 0, 0}));
  EXPECT_EQ(single[1], (TPaletteEntry{9, 9, 9}));
  // Counts of zero or below write nothing.
  GrayRamp(single, 0);
  GrayRamp(single, -3);
  EXPECT_EQ(single[1], (TPaletteEntry{9, 9, 9}));
}

}  // namespace
}  // namespace pixtrel

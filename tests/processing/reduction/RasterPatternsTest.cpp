/*
 * Checks the routines that turn each byte into 0 or 255. PatternRaster replaces every block of the
 * given side with a fixed on/off pattern per channel, whose number of set cells follows the
 * block's brightness. RandomRaster compares each byte with a value from the program's random
 * generator, so SetProgramRandomSeed must run first for a repeatable result. CheckerPattern sets
 * alternate pixels to a mark colour.
 */
#include "processing/reduction/RasterPatterns.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "expr/ProgramRandom.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::Flat;

// Counts the bytes equal to 255 in one channel of a size × size block; PixelSize makes channel
// select a byte within each pixel.
int32_t CountSet(const TLinearBitmap& image, int32_t left, int32_t top, int32_t size, int32_t channel) {
  int32_t set = 0;
  for (int32_t y = top; y < top + size; ++y)
    for (int32_t x = left; x < left + size; ++x) set += image.Row(y)[x * image.PixelSize() + channel] == 255;
  return set;
}

// Every full block of a uniform image gets the same pattern with round(value / 16) cells set;
// each channel its own count.
TEST(PatternRaster, UniformImageGivesOnePatternPerBrightness) {
  // With block side 4, the 10 × 9 image has full blocks at (0, 0), (4, 0), (0, 4) and (4, 4).
  // Columns 8 and 9 and row 8 form clipped blocks, which are not counted here.
  TLinearBitmap image = Flat(10, 9, TPixelFormat::Bgr24, 0);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      image.Row(y)[3 * x] = 100;      // 6.25 -> 6 cells
      image.Row(y)[3 * x + 1] = 255;  // 16 cells
      image.Row(y)[3 * x + 2] = 40;   // 2.5 -> 2 cells (halves to even)
    }
  PatternRaster(image, 4);
  const int32_t expected[] = {6, 16, 2};
  for (int32_t channel = 0; channel < 3; ++channel)
    for (int32_t top : {0, 4})
      for (int32_t left : {0, 4}) {
        EXPECT_EQ(CountSet(image, left, top, 4, channel), expected[channel]);
        // Every full block must repeat the first block's pattern cell for cell.
        for (int32_t y = 0; y < 4; ++y)
          for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(image.Row(top + y)[(left + x) * 3 + channel], image.Row(y)[x * 3 + channel]);
      }
  for (int32_t i = 0; i < image.Size(); ++i) ASSERT_TRUE(image.Pixels()[i] == 0 || image.Pixels()[i] == 255);
}

// A clipped block (2 x 1 pixels at the corner) uses the first cells of its pattern.
TEST(PatternRaster, ClippedBlocksTakeTheFirstCells) {
  TLinearBitmap full = Flat(4, 4, TPixelFormat::Indexed8, 128);
  TLinearBitmap clipped = Flat(2, 1, TPixelFormat::Indexed8, 128);
  // 128 / 16 = 8 of the 16 cells are set. The 2 × 1 image must equal the first two cells of the
  // full block's top row, and a block side of 0 throws.
  PatternRaster(full, 4);
  PatternRaster(clipped, 4);
  EXPECT_EQ(clipped.Row(0)[0], full.Row(0)[0]);
  EXPECT_EQ(clipped.Row(0)[1], full.Row(0)[1]);
  EXPECT_THROW(PatternRaster(clipped, 0), Exception);
}

TEST(RandomRaster, ThresholdsEveryByteAgainstTheProgramGenerator) {
  SetProgramRandomSeed(0);
  TLinearBitmap image = Flat(100, 100, TPixelFormat::Indexed8, 64);
  // No threshold value exceeds 255, so this byte must stay set. Seed 0 makes the rest of the run
  // the same every time.
  image.Row(0)[0] = 255;  // never below a threshold
  RandomRaster(image);
  EXPECT_EQ(image.Row(0)[0], 255);
  int64_t set = 0;
  for (int32_t i = 0; i < image.Size(); ++i) {
    ASSERT_TRUE(image.Pixels()[i] == 0 || image.Pixels()[i] == 255);
    set += image.Pixels()[i] == 255;
  }
  // Every other byte is 64, and it is set only when its threshold is at most 64, which holds for
  // 65 of 256 values.
  EXPECT_NEAR(double(set) / image.Size(), 65.0 / 256, 0.02);  // P(threshold <= 64)
}

TEST(CheckerPattern, MarksPixelsWhoseCoordinatesDifferInParity) {
  TLinearBitmap gray = Flat(3, 2, TPixelFormat::Indexed8, 7);
  CheckerPattern(gray);
  // A pixel gets the mark when x + y is odd. Grey images mark with 255, Bgr24 images with (255, 0,
  // 255), and unmarked pixels keep their value 7.
  const uint8_t expected[2][3] = {{7, 255, 7}, {255, 7, 255}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(gray.Row(y)[x], expected[y][x]);
  TLinearBitmap color = Flat(2, 2, TPixelFormat::Bgr24, 7);
  CheckerPattern(color);
  EXPECT_EQ(color.GetPixelColor(1, 0), MakeColor(255, 0, 255));
  EXPECT_EQ(color.GetPixelColor(0, 1), MakeColor(255, 0, 255));
  EXPECT_EQ(color.GetPixelColor(0, 0), MakeColor(7, 7, 7));
  TLinearBitmap gray16(2, 2, TPixelFormat::Gray16);
  EXPECT_THROW(CheckerPattern(gray16), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

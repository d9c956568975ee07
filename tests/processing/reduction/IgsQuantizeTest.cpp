/*
 * Checks IGS quantisation and the colour-count reductions built on it. IGSQuantize works in place,
 * taking a level count and a channel argument: with 3 it treats every byte, with 1 only the green
 * byte of Bgr24, and with 4 it throws. SplitLevels divides a total level count over blue, green
 * and red for IGSQuantizeSplit. ReduceColors searches for a level count that brings the colour
 * count under a limit, either in place or into a destination image. IGSReduce turns a colour image
 * into Indexed8 and leaves unsupported formats as they are.
 */
#include "processing/reduction/IgsQuantize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "base/Exceptions.h"
#include "image/ColorCount.h"
#include "processing/reduction/ReductionFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

// The palette is never set: IGSQuantize is checked on the raw index bytes, read as grey levels.
TLinearBitmap FlatGray(int32_t width, int32_t height, uint8_t value) {
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  image.Fill(value);
  return image;
}

// Four levels (step 64, level value 85, scale 64 / 85) on 200: the carried remainders
// give 170, 170, 255, 170, worked out by hand.
TEST(IGSQuantize, CarriesTheFractionFromSampleToSample) {
  TLinearBitmap image = FlatGray(2, 2, 200);  // the carry runs on across the row end
  IGSQuantize(image, 4, 3);
  // Four levels leave only multiples of 85. Sample 200 lies between 170 and 255, and the carried
  // remainder makes every fourth sample, here the first of row 1, go up to 255.
  EXPECT_EQ(image.Row(0)[0], 170);
  EXPECT_EQ(image.Row(0)[1], 170);
  EXPECT_EQ(image.Row(1)[0], 255);
  EXPECT_EQ(image.Row(1)[1], 170);
}

TEST(IGSQuantize, TwoLevelsTurnFlatGrayIntoAPatternOfTheSameMean) {
  TLinearBitmap image = FlatGray(50, 20, 100);
  // With two levels only 0 and 255 remain. The carry keeps the mean, so about 100 / 255 of the
  // samples must be 255.
  IGSQuantize(image, 2, 3);
  double sum = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 50; ++x) {
      const uint8_t v = image.Row(y)[x];
      ASSERT_TRUE(v == 0 || v == 255) << int(v);
      sum += v;
    }
  // The sum is divided by 1000, which is the 50 × 20 samples.
  EXPECT_NEAR(sum / 1000, 100, 1);
}

TEST(IGSQuantize, AllLevelsLeaveTheImageAsItIs) {
  const TLinearBitmap original = RandomImage(17, 9, TPixelFormat::Bgr24, 4);
  TLinearBitmap image = original;
  // 256 levels reproduce every byte value. Channel 4 is out of range and throws Exception, and
  // Gray16 is rejected as a format with ELinearBitmap.
  IGSQuantize(image, 256, 3);
  EXPECT_EQ(0, std::memcmp(image.Pixels(), original.Pixels(), original.Size()));
  EXPECT_THROW(IGSQuantize(image, 4, 4), Exception);
  TLinearBitmap gray16(2, 2, TPixelFormat::Gray16);
  EXPECT_THROW(IGSQuantize(gray16, 4, 3), ELinearBitmap);
}

// One channel only: the others keep their bytes; the levels are those of round(85 x level).
TEST(IGSQuantize, OneChannelOfAColorImage) {
  const TLinearBitmap original = RandomImage(31, 7, TPixelFormat::Bgr24, 5);
  TLinearBitmap image = original;
  IGSQuantize(image, 4, 1);
  for (int32_t i = 0; i < original.Size(); ++i) {
    // In BGR byte order, index i % 3 == 1 is green. Its results lie on the levels 0, 85, 170 and
    // 255, and never more than one level step from the original.
    if (i % 3 == 1) {
      EXPECT_TRUE(image.Pixels()[i] % 85 == 0) << i;
      EXPECT_NEAR(image.Pixels()[i], original.Pixels()[i], 85) << i;
    } else {
      EXPECT_EQ(image.Pixels()[i], original.Pixels()[i]) << i;
    }
  }
}

TEST(IGSQuantizeSplit, DividesTheLevelsOverTheChannels) {
  const struct {
    int32_t total, blue, green, red;
  } cases[] = {{256, 85, 86, 85}, {255, 85, 85, 85}, {257, 85, 86, 86}, {6, 2, 2, 2}};
  for (const auto& c : cases) {
    const TSplitLevels split = SplitLevels(c.total);
    EXPECT_EQ(split.blue, c.blue) << c.total;
    EXPECT_EQ(split.green, c.green) << c.total;
    EXPECT_EQ(split.red, c.red) << c.total;
  }
  // Six levels give two per channel: at most eight colours.
  TLinearBitmap image = RandomImage(40, 40, TPixelFormat::Bgr24, 6);
  IGSQuantizeSplit(image, 6);
  // Two levels per channel give 2 × 2 × 2 = 8 colours at most.
  EXPECT_LE(CountColors(image), 8);
}

TEST(ReduceColors, ColorImageEndsWithAtMostTheLimit) {
  for (int32_t limit : {8, 100, 1000}) {
    const TLinearBitmap original = RandomImage(64, 64, TPixelFormat::Bgr24, 7);
    TLinearBitmap image = original, dest;
    // With a destination given, the reduced result goes there. The return value must equal the
    // colour count of dest, and the source bytes must stay as they were.
    const int32_t colors = ReduceColors(image, limit, &dest);
    EXPECT_LE(colors, limit);
    EXPECT_GT(colors, limit / 4) << "the bisection should come near the limit";
    EXPECT_EQ(CountColors(dest), colors);
    EXPECT_EQ(0, std::memcmp(image.Pixels(), original.Pixels(), original.Size())) << "dest given: source kept";
  }
}

// An image that already fits keeps every byte (no level count below 768 is lossless).
TEST(ReduceColors, ImageThatFitsIsKept) {
  TLinearBitmap original = RandomImage(10, 10, TPixelFormat::Bgr24, 8);
  TLinearBitmap image = original;
  // A 10 × 10 image holds at most 100 colours, so the limit is already met. The call is expected
  // to return 100 and change nothing.
  EXPECT_EQ(ReduceColors(image, 100), 100);
  EXPECT_EQ(0, std::memcmp(image.Pixels(), original.Pixels(), original.Size()));
}

TEST(ReduceColors, GrayImageIsQuantisedToTheLimitInLevels) {
  TLinearBitmap image = RandomImage(64, 64, TPixelFormat::Indexed8, 9);
  EXPECT_EQ(ReduceColors(image, 8), 8);
  std::set<uint8_t> levels(image.Pixels(), image.Pixels() + image.Size());
  // Eight levels are round(255 × k / 7) for k = 0 to 7; for example, 255 × 3 / 7 = 109.29 rounds
  // to 109.
  for (uint8_t v : levels) EXPECT_NE(std::set<uint8_t>({0, 36, 73, 109, 146, 182, 219, 255}).count(v), 0u) << int(v);
}

TEST(IGSReduce, GivesAPaletteImageOfTheMostFrequentColors) {
  TLinearBitmap image = RandomImage(80, 60, TPixelFormat::Bgr24, 10);
  const TLinearBitmap original = image;
  IGSReduce(image, 512);
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_GT(testing::Psnr(original, image), 15);
  TLinearBitmap gray16(2, 2, TPixelFormat::Gray16);
  // IGSQuantize throws on Gray16, but IGSReduce returns with the image still Gray16.
  IGSReduce(gray16, 256);  // other formats are left alone
  EXPECT_EQ(gray16.PixelFormat(), TPixelFormat::Gray16);
}

}  // namespace
}  // namespace pixtrel

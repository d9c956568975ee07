#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "processing/filters/MedianFilter.h"
#include "processing/manipulation/Deinterlace.h"
#include "processing/manipulation/Threshold.h"
#include "support/MorphologyFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyThroughCli;
using testing::Load;
using testing::RunCli;
using testing::SamePixels;

const std::string kMedianFolder = std::string(PIXTREL_TEST_DATA) + "/median/";

// The command gives the algorithm's result, and inside the border the scipy reference.
TEST(ManipulationCommand, MedianFilter) {
  for (const char* name : {"grey", "colour"}) {
    SCOPED_TRACE(name);
    const std::string input = kMedianFolder + name + ".png";
    const TLinearBitmap result = ApplyThroughCli({"median-filter", "size=5"}, input);
    TLinearBitmap expected = Load(input);
    MedianFilter(expected, 5);
    EXPECT_TRUE(SamePixels(result, expected));
    const TLinearBitmap scipy = Load(kMedianFolder + name + "_5.png");
    const int32_t channels = result.PixelSize();
    for (int32_t y = 2; y < result.Height() - 2; ++y)
      for (int32_t b = 2 * channels; b < (result.Width() - 2) * channels; ++b)
        ASSERT_EQ(result.Row(y)[b], scipy.Row(y)[b]) << "row " << y << " byte " << b;
  }
}

TEST(ManipulationCommand, ThresholdAndDeinterlace) {
  const std::string input = kMedianFolder + "colour.png";
  TLinearBitmap thresholded = Load(input);
  Threshold(thresholded, 100, nullptr);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"apply-threshold", "threshold-value=100"}, input), thresholded));

  // The defaults: threshold 10, the odd rows.
  TLinearBitmap odd = Load(input);
  Deinterlace(odd, true, 10);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"de-interlace"}, input), odd));
  TLinearBitmap even = Load(input);
  Deinterlace(even, false, 0);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"de-interlace", "threshold-value=0", "even=1"}, input), even));
}

TEST(ManipulationCommand, SaturationZeroMakesGray) {
  const TLinearBitmap result = ApplyThroughCli({"saturation", "saturation=0"}, kMedianFolder + "colour.png");
  ASSERT_TRUE(result.HasImage());
  for (int32_t y = 0; y < result.Height(); ++y)
    for (int32_t x = 0; x < result.Width(); ++x) {
      const uint8_t* p = result.Row(y) + 3 * x;
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    }
}

TEST(ManipulationCommand, Noise) {
  const std::string input = kMedianFolder + "grey.png";
  const TLinearBitmap original = Load(input);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"white-noise", "noise-strength=0"}, input), original));
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"salt-pepper-noise", "noise-strength=0"}, input), original));

  // A fresh process starts the program's generator afresh: the same noise every run.
  const TLinearBitmap first = ApplyThroughCli({"white-noise", "noise-strength=40"}, input);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"white-noise", "noise-strength=40"}, input), first));
  EXPECT_FALSE(SamePixels(first, original));

  const TLinearBitmap salted = ApplyThroughCli({"salt-pepper-noise", "noise-strength=1000"}, input);
  ASSERT_TRUE(salted.HasImage());
  for (int32_t y = 0; y < salted.Height(); ++y)
    for (int32_t x = 0; x < salted.Width(); ++x)
      ASSERT_TRUE(salted.Row(y)[x] == 0 || salted.Row(y)[x] == 255) << x << "," << y;
}

}  // namespace
}  // namespace pixtrel

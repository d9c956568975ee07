#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "processing/filters/adaptive/AdaptiveSmoothSharpen.h"
#include "processing/filters/adaptive/SharpenImage.h"
#include "support/MorphologyFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyThroughCli;
using testing::Load;
using testing::RunCli;
using testing::SamePixels;

const std::string kColor = std::string(PIXTREL_TEST_DATA) + "/median/colour.png";

TEST(AdaptiveCommand, SharpenAndBothAdaptiveFiltersGiveTheAlgorithmsResults) {
  const TLinearBitmap original = Load(kColor);
  TLinearBitmap expected;
  TSharpenImage(original, true).Apply(20, 3, expected);
  EXPECT_TRUE(SamePixels(
      ApplyThroughCli({"sharpen", "strength=20", "edge-detection=3", "treat-color-planes-separately=1"}, kColor),
      expected));

  expected = original;
  AdaptiveNoiseReduction(expected, 7, 30, 20, kAdaptivePyramid, true);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"adaptive-noise-reduction", "window-size=7", "strength=30",
                                          "chroma-strength=20", "method=0", "double-size=1"},
                                         kColor),
                         expected));

  expected = original;
  AdaptiveNoiseReduction(expected, 5, 10, 0, kAdaptiveGauss, false);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"adaptive-noise-reduction"}, kColor), expected));  // the defaults

  TAdaptiveSmoothSharpen(original).Apply({3, 20, 2}, expected);
  EXPECT_TRUE(SamePixels(
      ApplyThroughCli({"adaptive-smooth-sharpen-filter", "smooth=3", "sharpen=20", "edge-detection=2"}, kColor),
      expected));
}

TEST(AdaptiveCommand, PyramidWindowAboveFifteenFailsAndLeavesNoOutput) {
  testing::TempDir dir;
  const testing::TRun run =
      RunCli({"apply", "adaptive-noise-reduction", "window-size=21", "method=0", kColor, dir.File("out.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Pyramid window size must be 3 ... 15"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

}  // namespace
}  // namespace pixtrel

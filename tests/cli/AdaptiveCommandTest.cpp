// Sharpening and the adaptive filters through pixtrel-cli, against references computed from their
// descriptions (tests/data/cli/commands/make_references.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyThroughCli;
using testing::CommandReference;
using testing::kCommandColor;
using testing::kCommandGray;
using testing::RunCli;
using testing::SamePixels;

TEST(AdaptiveCommand, SharpenAndAdaptiveFiltersMatchTheirReferences) {
  testing::ExpectReferenceResults({
      {{"sharpen", "strength=20", "edge-detection=3", "treat-color-planes-separately=1"},
       kCommandColor,
       CommandReference("sharpen_20_3_rgb.png")},
      {{"sharpen", "edge-detection=2"}, kCommandGray, CommandReference("sharpen_10_2_grey.png")},
      {{"adaptive-smooth-sharpen-filter", "smooth=3", "sharpen=20", "edge-detection=2"},
       kCommandColor,
       CommandReference("adaptive_smooth_sharpen_3_20_2.png")},
      {{"adaptive-smooth-sharpen-filter"}, kCommandGray, CommandReference("adaptive_smooth_sharpen_2_5_1_grey.png")},
      {{"adaptive-noise-reduction", "method=0", "window-size=7", "strength=30"},
       kCommandGray,
       CommandReference("pyramid_7_30_grey.png")},
      // Window 4 is used as 5; doubled, filtered, taken back at the odd pixels and sharpened.
      {{"adaptive-noise-reduction", "method=0", "window-size=4", "strength=40", "double-size=1"},
       kCommandGray,
       CommandReference("pyramid_4_40_double_grey.png")},
      {{"adaptive-noise-reduction", "method=0", "window-size=5", "strength=30", "chroma-strength=20"},
       kCommandColor,
       CommandReference("pyramid_5_30_chroma_20.png")},
  });
}

// Wiring only: the defaults (the Gaussian kernel, window 5, strength 10, no chroma) reach the
// filter. The algorithm tests compare that kernel with a brute-force transcription of its
// formula; here the point is that an empty parameter list selects that filter and those values.
TEST(AdaptiveCommand, NoiseReductionDefaultsReachTheGaussianFilter) {
  const std::string input = testing::kFixtureFolder + kCommandColor;
  TLinearBitmap expected = testing::Load(input);
  AdaptiveNoiseReduction(expected, 5, 10, 0, kAdaptiveGauss, false);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"adaptive-noise-reduction"}, input), expected));
}

TEST(AdaptiveCommand, PyramidWindowAboveFifteenFailsAndLeavesNoOutput) {
  testing::TempDir dir;
  const testing::TRun run = RunCli({"apply", "adaptive-noise-reduction", "window-size=21", "method=0",
                                    testing::kFixtureFolder + kCommandColor, dir.File("out.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Pyramid window size must be 3 ... 15"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

}  // namespace
}  // namespace pixtrel

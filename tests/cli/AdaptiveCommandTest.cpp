#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

using testing::RunCli;
using testing::SamePixels;

const std::string kColour = std::string(PIXTREL_TEST_DATA) + "/median/colour.png";

TLinearBitmap LoadImageFile(const std::string& file) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(file);
  return image;
}

// pixtrel-cli apply Arguments... on the colour fixture; the loaded output, or an empty image.
TLinearBitmap FilteredByCli(std::vector<std::string> arguments) {
  testing::TempDir dir;
  arguments.insert(arguments.begin(), "apply");
  arguments.push_back(kColour);
  arguments.push_back(dir.File("filtered.png"));
  const testing::TRun run = RunCli(arguments);
  EXPECT_EQ(run.exitCode, 0) << arguments[1] << ": " << run.err;
  return run.exitCode == 0 ? LoadImageFile(dir.File("filtered.png")) : TLinearBitmap();
}

TEST(AdaptiveCommand, SharpenAndBothAdaptiveFiltersGiveTheAlgorithmsResults) {
  const TLinearBitmap original = LoadImageFile(kColour);
  TLinearBitmap expected;
  TSharpenImage(original, true).Apply(20, 3, expected);
  EXPECT_TRUE(SamePixels(
      FilteredByCli({"sharpen", "strength=20", "edge-detection=3", "treat-color-planes-separately=1"}), expected));

  expected = original;
  AdaptiveNoiseReduction(expected, 7, 30, 20, kAdaptivePyramid, true);
  EXPECT_TRUE(SamePixels(FilteredByCli({"adaptive-noise-reduction", "window-size=7", "strength=30",
                                        "chroma-strength=20", "method=0", "double-size=1"}),
                         expected));

  expected = original;
  AdaptiveNoiseReduction(expected, 5, 10, 0, kAdaptiveGauss, false);
  EXPECT_TRUE(SamePixels(FilteredByCli({"adaptive-noise-reduction"}), expected));  // the defaults

  TAdaptiveSmoothSharpen(original).Apply({3, 20, 2}, expected);
  EXPECT_TRUE(SamePixels(
      FilteredByCli({"adaptive-smooth-sharpen-filter", "smooth=3", "sharpen=20", "edge-detection=2"}), expected));
}

TEST(AdaptiveCommand, PyramidWindowAboveFifteenFailsAndLeavesNoOutput) {
  testing::TempDir dir;
  const testing::TRun run =
      RunCli({"apply", "adaptive-noise-reduction", "window-size=21", "method=0", kColour, dir.File("out.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Pyramid window size must be 3 ... 15"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

}  // namespace
}  // namespace pixtrel

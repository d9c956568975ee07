#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "maps/filters/MapLines.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/FilterSpec.h"
#include "processing/filters/FilterSpecFile.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/RecursiveBitmapFilters.h"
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

TEST(FilterCommand, SmoothTypesAndHighpassGiveTheAlgorithmsResults) {
  TLinearBitmap expected = LoadImageFile(kColour);
  GaussBlur(expected, kRowsOnly, nullptr, 2);
  EXPECT_TRUE(SamePixels(FilteredByCli({"smooth", "filter-size=2", "filter-type=2", "direction=1"}), expected));

  expected = LoadImageFile(kColour);
  CircularBlur(expected, kBothDirections, nullptr, 4);
  EXPECT_TRUE(SamePixels(FilteredByCli({"smooth", "filter-size=4", "filter-type=1"}), expected));

  expected = LoadImageFile(kColour);
  SmoothBitmap(expected, kColumnsOnly, nullptr, 1, 3);
  EXPECT_TRUE(SamePixels(FilteredByCli({"smooth", "filter-size=3", "direction=2", "gamma=1"}), expected));

  expected = LoadImageFile(kColour);
  HighpassBitmap(expected, kBothDirections, nullptr, true, 2);
  EXPECT_TRUE(SamePixels(FilteredByCli({"highpass-filter", "filter-size=2", "absolute-value=1"}), expected));
}

TEST(FilterCommand, UserDefinedFilterFromAFileOrAPreset) {
  testing::TempDir dir;
  const TFilterSpec sobel = FilterPreset(kPresetSobel, 0);
  SaveFilterSpec(dir.File("sobel.fir"), sobel);
  TLinearBitmap expected = LoadImageFile(kColour);
  ApplyFilterSpec(sobel, expected, nullptr, kFilterGreen);
  EXPECT_TRUE(
      SamePixels(FilteredByCli({"user-defined-filter", "file=" + dir.File("sobel.fir"), "color-plane=1"}), expected));
  EXPECT_TRUE(SamePixels(FilteredByCli({"user-defined-filter", "preset=7", "color-plane=1"}), expected));

  const testing::TRun missing = RunCli({"apply", "user-defined-filter", kColour, dir.File("out.png")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("No filter file or predefined filter given"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pixtrel

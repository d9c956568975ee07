#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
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

using testing::ApplyThroughCli;
using testing::Load;
using testing::RunCli;
using testing::SamePixels;

const std::string kColor = std::string(PIXTREL_TEST_DATA) + "/median/colour.png";

TEST(FilterCommand, SmoothTypesAndHighpassGiveTheAlgorithmsResults) {
  TLinearBitmap expected = Load(kColor);
  GaussBlur(expected, kRowsOnly, nullptr, 2);
  EXPECT_TRUE(
      SamePixels(ApplyThroughCli({"smooth", "filter-size=2", "filter-type=2", "direction=1"}, kColor), expected));

  expected = Load(kColor);
  CircularBlur(expected, kBothDirections, nullptr, 4);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"smooth", "filter-size=4", "filter-type=1"}, kColor), expected));

  expected = Load(kColor);
  SmoothBitmap(expected, kColumnsOnly, nullptr, 1, 3);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"smooth", "filter-size=3", "direction=2", "gamma=1"}, kColor), expected));

  expected = Load(kColor);
  HighpassBitmap(expected, kBothDirections, nullptr, true, 2);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"highpass-filter", "filter-size=2", "absolute-value=1"}, kColor), expected));
}

TEST(FilterCommand, UserDefinedFilterFromAFileOrAPreset) {
  testing::TempDir dir;
  const TFilterSpec sobel = FilterPreset(kPresetSobel, 0);
  SaveFilterSpec(dir.File("sobel.fir"), sobel);
  TLinearBitmap expected = Load(kColor);
  ApplyFilterSpec(sobel, expected, nullptr, kFilterGreen);
  EXPECT_TRUE(SamePixels(
      ApplyThroughCli({"user-defined-filter", "file=" + dir.File("sobel.fir"), "color-plane=1"}, kColor), expected));
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"user-defined-filter", "preset=7", "color-plane=1"}, kColor), expected));

  const testing::TRun missing = RunCli({"apply", "user-defined-filter", kColor, dir.File("out.png")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("No filter file or predefined filter given"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pixtrel

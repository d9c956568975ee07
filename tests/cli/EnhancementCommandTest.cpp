#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arithmetic.h"
#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/Color.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "processing/filters/DifferenceFilters.h"
#include "processing/filters/JPEGBlockFilter.h"
#include "processing/filters/LocalHistogramEqualization.h"
#include "processing/filters/StatisticalEnhancement.h"
#include "processing/manipulation/FocusBlur.h"
#include "processing/manipulation/RedEyeRemoval.h"
#include "processing/manipulation/RegionFill.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyCommand;
using testing::ApplyThroughCli;
using testing::Load;
using testing::RunCli;
using testing::SamePixels;
using testing::Save;

const std::string kColorInput = std::string(PIXTREL_TEST_DATA) + "/median/colour.png";
const std::string kGrayInput = std::string(PIXTREL_TEST_DATA) + "/median/grey.png";

TEST(EnhancementCommand, FiltersGiveTheAlgorithmsResults) {
  const struct {
    std::vector<std::string> operation;
    void (*algorithm)(TLinearBitmap&);
  } cases[] = {
      {{"local-histogram-equalization", "window-size=5"}, [](TLinearBitmap& b) { LocalHistogramEqualization(b, 5); }},
      {{"statistical-image-enhancement"}, [](TLinearBitmap& b) { StatisticalEnhancement(b, 15, 0.5); }},
      {{"jpeg-filter"}, [](TLinearBitmap& b) { JPEGBlockFilter(b); }},
      {{"difference"},
       [](TLinearBitmap& b) {
         ConvertToGray(b, 1);
         DifferenceFilter(b);
       }},
      {{"square-difference"},
       [](TLinearBitmap& b) {
         ConvertToGray(b, 1);
         SquareDifferenceFilter(b);
       }},
      {{"out-of-focus-blur", "filter-size=6", "focus-position=50"},
       [](TLinearBitmap& b) {
         TFocusBlurFilter filter;
         filter.SetSource(&b);
         filter.SetDest(&b);
         filter.SetSize(6);
         filter.SetFocusRow(static_cast<float>(RoundToInt(b.Height() * 0.5)));
         filter.SetDepthRows(static_cast<float>(RoundToInt(b.Height() * 0.3)));
         filter.Execute();
       }},
  };
  for (const auto& c : cases)
    for (const std::string& input : {kColorInput, kGrayInput}) {
      SCOPED_TRACE(c.operation[0] + " on " + input);
      TLinearBitmap expected = Load(input);
      c.algorithm(expected);
      EXPECT_TRUE(SamePixels(ApplyThroughCli(c.operation, input), expected));
    }
}

TEST(EnhancementCommand, LappFilterRemovesASpeckle) {
  testing::TempDir dir;
  TLinearBitmap flat(20, 12, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 12; ++y) std::fill(flat.Row(y), flat.Row(y) + 20, uint8_t{70});
  TLinearBitmap speckled(flat);
  speckled.Row(5)[9] = 200;
  Save(speckled, dir.File("in.png"));
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"lapp-filter", "number-of-iterations=3"}, dir.File("in.png")), flat));
}

// Two flat colours side by side, the selection in the left one.
TEST(EnhancementCommand, RegionFillAndRedEyeRemovalUseTheSelection) {
  testing::TempDir dir;
  TLinearBitmap image(16, 10, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 16; ++x) image.SetPixelColor(x, y, x < 9 ? MakeColor(200, 40, 50) : MakeColor(20, 90, 30));
  const std::string input = dir.File("in.png");
  Save(image, input);

  TLinearBitmap filled(image);
  RegionFill(filled, {2, 3, 4, 4}, 3 * 5 * 5, nullptr, 0x00FF00);
  const TLinearBitmap viaCli =
      ApplyThroughCli({"region-fill", "--select", "2,3,3,2", "max-channel-difference=5", "color=65280"}, input);
  EXPECT_TRUE(SamePixels(viaCli, filled));
  EXPECT_EQ(viaCli.GetPixelColor(0, 9), 0x00FF00u);  // filled beyond the selection

  TLinearBitmap redEye(image);
  RedEyeRemoval(redEye, {1, 1, 12, 8}, kDefaultRedEyeThreshold);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"red-eye-removal", "--select", "1,1,12,8"}, input), redEye));

  const struct {
    const char* operation;
    const char* message;
  } unselected[] = {{"region-fill", "First select a rectangle in the region"},
                    {"red-eye-removal", "First select a rectangle around the eye"}};
  for (const auto& u : unselected) {
    const testing::TRun run = ApplyCommand({u.operation}, input, dir.File("out.png"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(u.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pixtrel

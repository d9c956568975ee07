#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/reduction/ColorMatching.h"
#include "processing/reduction/ConvertTo256.h"
#include "processing/reduction/IgsQuantize.h"
#include "processing/reduction/RasterPatterns.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::SamePixels;

using testing::kRose;
using testing::Load;

class ReductionCommand : public testing::TApplyOnRose {};

// The commands run the same functions as the algorithm tests.
TEST_F(ReductionCommand, CommandsMatchTheirAlgorithms) {
  const TLinearBitmap rose = Load(kRose);
  struct TCase {
    std::vector<std::string> command;
    void (*expected)(TLinearBitmap&);
  };
  const TCase cases[] = {
      {{"convert-to-grayscale", "gamma=2.2"}, [](TLinearBitmap& b) { ConvertToGray(b, 2.2); }},
      {{"convert-to-256-colors", "dithering=2"},
       [](TLinearBitmap& b) { ConvertTo256(b, TReductionMethod::FloydSteinberg); }},
      {{"convert-to-256-colors", "dithering=1", "include-windows-system-colors=1"},
       [](TLinearBitmap& b) { ConvertTo256(b, TReductionMethod::Burkes, nullptr, true); }},
      {{"convert-to-256-colors", "dithering=4"},
       [](TLinearBitmap& b) { ConvertTo256(b, TReductionMethod::IgsMedium); }},
      {{"igs-quantize", "quantization-levels=5"}, [](TLinearBitmap& b) { IGSQuantize(b, 5, 3); }},
      {{"specify-maximum-number-of-colors", "specify-maximum-number-of-colors=64"},
       [](TLinearBitmap& b) { ReduceColors(b, 64); }},
      {{"1-bit-per-plane-pattern-raster"}, [](TLinearBitmap& b) { PatternRaster(b, 4); }},
      {{"2x2-pattern"}, [](TLinearBitmap& b) { CheckerPattern(b); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command[0]);
    TLinearBitmap expected = rose;
    c.expected(expected);
    const TLinearBitmap actual = Apply(c.command);
    EXPECT_TRUE(SamePixels(actual, expected)) << run_.err;
    if (actual.PixelFormat() != TPixelFormat::Indexed8 || expected.PixelFormat() != TPixelFormat::Indexed8) continue;
    for (int32_t y = 0; y < actual.Height(); ++y)
      for (int32_t x = 0; x < actual.Width(); ++x)
        ASSERT_EQ(actual.GetPixelColor(x, y), expected.GetPixelColor(x, y)) << x << "," << y;
  }
}

// The source colour is the mean of the selection; with "Maintain light" (the default) the target
// first takes the source's brightness; the whole image follows, not only the selection.
TEST_F(ReductionCommand, ColorMatchingShiftsTheSelectionsMeanToTheTarget) {
  const TLinearBitmap rose = Load(kRose);
  const TColor target = MakeColor(200, 120, 40);
  const TColor source = MeanColor(rose, {10, 20, 10 + 30 - 1, 20 + 25 - 1});
  struct TCase {
    std::vector<std::string> command;
    TColor target;
    TMatchModel model;
    bool gamma;
  };
  const std::string targetArg = "target-color=" + std::to_string(target);
  const TCase cases[] = {
      {{"color-matching", targetArg, "--select", "10,20,30,25"},
       MaintainLight(source, target),
       TMatchModel::Rgb,
       false},
      {{"color-matching", targetArg, "color-model=2", "gamma-mapping=1", "maintain-light=0", "--select", "10,20,30,25"},
       target,
       TMatchModel::Hsi,
       true},
  };
  for (const TCase& c : cases) {
    TLinearBitmap expected;
    MatchColors(rose, expected, source, c.target, c.model, c.gamma);
    EXPECT_TRUE(SamePixels(Apply(c.command), expected)) << run_.err;
  }
  // A given source colour stands for the selection's mean.
  TLinearBitmap expected;
  MatchColors(rose, expected, MakeColor(1, 2, 3), target, TMatchModel::YCbCr, false);
  EXPECT_TRUE(SamePixels(Apply({"color-matching", targetArg, "color-model=1", "maintain-light=0",
                                "source-color=" + std::to_string(MakeColor(1, 2, 3))}),
                         expected))
      << run_.err;
}

}  // namespace
}  // namespace pixtrel

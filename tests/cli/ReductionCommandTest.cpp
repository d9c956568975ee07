#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/reduction/ConvertTo256.h"
#include "processing/reduction/GreyConversion.h"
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
      {{"convert-to-grayscale", "gamma=2.2"}, [](TLinearBitmap& b) { ConvertToGrey(b, 2.2); }},
      {{"convert-to-256-colors", "dithering=2"},
       [](TLinearBitmap& b) { ConvertTo256(b, TReductionMethod::FloydSteinberg); }},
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

}  // namespace
}  // namespace pixtrel

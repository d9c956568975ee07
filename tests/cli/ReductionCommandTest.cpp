// Grey conversion, colour reduction, raster effects and colour matching through pixtrel-cli.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "processing/reduction/ConvertTo256.h"

namespace pixtrel {
namespace {

using testing::CommandReference;
using testing::kCommandColor;
using testing::kRose;
using testing::Load;
using testing::SamePixels;

class ReductionCommand : public testing::TApplyOnRose {};

// The references follow the descriptions of grey conversion, IGS quantisation, the search for a
// level count that keeps at most N colours, and the raster patterns.
TEST_F(ReductionCommand, CommandsMatchTheirReferences) {
  testing::ExpectReferenceResults({
      {{"convert-to-grayscale"}, kCommandColor, CommandReference("grey_gamma_1.png")},
      {{"convert-to-grayscale", "gamma=2.2"}, kCommandColor, CommandReference("grey_gamma_2.2.png")},
      {{"igs-quantize", "quantization-levels=5"}, kCommandColor, CommandReference("igs_5.png")},
      {{"specify-maximum-number-of-colors", "specify-maximum-number-of-colors=64"},
       kCommandColor,
       CommandReference("maximum_colours_64.png")},
      {{"1-bit-per-plane-pattern-raster"}, kCommandColor, CommandReference("pattern_raster.png")},
      {{"2x2-pattern"}, kCommandColor, CommandReference("checker.png")},
  });
}

double Psnr(const TLinearBitmap& a, const TLinearBitmap& b) {
  double squares = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      for (int32_t shift : {0, 8, 16}) {
        const double d = double((a.GetPixelColor(x, y) >> shift) & 255) - ((b.GetPixelColor(x, y) >> shift) & 255);
        squares += d * d;
      }
  return 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * a.Width() * a.Height())));
}

// The quantiser with Floyd-Steinberg diffusion is this program's own choice: the result is an
// 8-bit image within 1 dB of ImageMagick's own 256-colour reduction of the photo
// (tests/data/reduction/rose_256_psnr.txt), or better.
TEST_F(ReductionCommand, ConvertTo256FollowsThePhotoAsImageMagickDoes) {
  std::ifstream marks(testing::kFixtureFolder + "reduction/rose_256_psnr.txt");
  std::map<std::string, double> imageMagick;
  std::string name;
  for (double value; marks >> name >> value;) imageMagick[name] = value;
  ASSERT_EQ(imageMagick.count("floyd-steinberg"), 1u);

  const TLinearBitmap reduced = Apply({"convert-to-256-colors", "dithering=2"});
  ASSERT_EQ(reduced.PixelFormat(), TPixelFormat::Indexed8) << run_.err;
  EXPECT_GE(Psnr(reduced, Load(kRose)), imageMagick["floyd-steinberg"] - 1);
}

// Wiring only: the dithering index and the system-colour box select the reduction method and its
// option. The quantiser and its palette are this program's own choice (held to ImageMagick's
// quality above and by the algorithm tests); here the point is that each index reaches its method.
TEST_F(ReductionCommand, DitheringIndexSelectsTheMethod) {
  const TLinearBitmap rose = Load(kRose);
  const struct {
    std::vector<std::string> command;
    TReductionMethod method;
    bool systemColors;
  } cases[] = {
      {{"convert-to-256-colors", "dithering=1", "include-windows-system-colors=1"}, TReductionMethod::Burkes, true},
      {{"convert-to-256-colors", "dithering=4"}, TReductionMethod::IgsMedium, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command[1]);
    TLinearBitmap expected = rose;
    ConvertTo256(expected, c.method, nullptr, c.systemColors);
    const TLinearBitmap actual = Apply(c.command);
    ASSERT_EQ(actual.PixelFormat(), TPixelFormat::Indexed8) << run_.err;
    EXPECT_TRUE(SamePixels(actual, expected));
  }
}

// The source colour is the mean of the selection; with "Maintain light" (the default) the target
// first takes the source's brightness; the whole image follows, not only the selection.
TEST_F(ReductionCommand, ColorMatchingShiftsTheSelectionsMeanToTheTarget) {
  const std::string target = "target-color=" + std::to_string(200 | 120 << 8 | 40 << 16);
  testing::ExpectReferenceResults({
      {{"color-matching", target, "--select", "10,20,30,25"},
       "colour/rose.png",
       CommandReference("match_rgb_light.png")},
      {{"color-matching", target, "color-model=2", "gamma-mapping=1", "maintain-light=0", "--select", "10,20,30,25"},
       "colour/rose.png",
       CommandReference("match_hsi_gamma.png")},
      // A given source colour stands for the selection's mean.
      {{"color-matching", target, "color-model=1", "maintain-light=0",
        "source-color=" + std::to_string(1 | 2 << 8 | 3 << 16)},
       "colour/rose.png",
       CommandReference("match_ycbcr_given_source.png")},
  });
}

}  // namespace
}  // namespace pixtrel

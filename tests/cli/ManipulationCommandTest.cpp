// Median, threshold, de-interlacing, saturation and noise through pixtrel-cli; the deterministic
// ones against references computed from their descriptions (tests/data/cli/commands).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

using testing::ApplyThroughCli;
using testing::CommandReference;
using testing::kCommandColor;
using testing::kCommandGray;
using testing::SamePixels;

TEST(ManipulationCommand, MatchTheirReferences) {
  testing::ExpectReferenceResults({
      // The median window is clipped at the border; an even window takes the upper median.
      {{"median-filter", "size=5"}, kCommandColor, CommandReference("median_5.png")},
      {{"median-filter", "size=4"}, kCommandGray, CommandReference("median_4_grey.png")},
      {{"apply-threshold", "threshold-value=100"}, kCommandColor, CommandReference("threshold_100.png")},
      // The defaults: threshold 10, the odd rows.
      {{"de-interlace"}, kCommandColor, CommandReference("deinterlace_odd_10.png")},
      {{"de-interlace", "threshold-value=0", "even=1"}, kCommandGray, CommandReference("deinterlace_even_0_grey.png")},
      {{"saturation", "saturation=1.7"}, kCommandColor, CommandReference("saturation_1.7.png")},
  });
}

TEST(ManipulationCommand, SaturationZeroMakesGray) {
  const TLinearBitmap result = ApplyThroughCli({"saturation", "saturation=0"}, testing::kFixtureFolder + kCommandColor);
  ASSERT_TRUE(result.HasImage());
  for (int32_t y = 0; y < result.Height(); ++y)
    for (int32_t x = 0; x < result.Width(); ++x) {
      const uint8_t* p = result.Row(y) + 3 * x;
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    }
}

TEST(ManipulationCommand, Noise) {
  const std::string input = testing::kFixtureFolder + kCommandGray;
  const TLinearBitmap original = testing::Load(input);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"white-noise", "noise-strength=0"}, input), original));
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"salt-pepper-noise", "noise-strength=0"}, input), original));

  // A fresh process starts the program's generator afresh: the same noise every run.
  const TLinearBitmap first = ApplyThroughCli({"white-noise", "noise-strength=40"}, input);
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"white-noise", "noise-strength=40"}, input), first));
  EXPECT_FALSE(SamePixels(first, original));
  // Uniform noise of width 40: no byte moves by more than half of it.
  EXPECT_TRUE(testing::SamplesWithin(first, original, 20));

  const TLinearBitmap salted = ApplyThroughCli({"salt-pepper-noise", "noise-strength=1000"}, input);
  ASSERT_TRUE(salted.HasImage());
  for (int32_t y = 0; y < salted.Height(); ++y)
    for (int32_t x = 0; x < salted.Width(); ++x)
      ASSERT_TRUE(salted.Row(y)[x] == 0 || salted.Row(y)[x] == 255) << x << "," << y;
}

}  // namespace
}  // namespace pixtrel

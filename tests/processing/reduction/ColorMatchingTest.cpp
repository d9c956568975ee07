#include "processing/reduction/ColorMatching.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Exceptions.h"
#include "processing/color/ColorMatrix.h"
#include "processing/reduction/ReductionFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::ColorRow;

TEST(MeanColor, RoundedMeanPerChannelOfTheClippedRect) {
  const TLinearBitmap image = ColorRow({MakeColor(10, 20, 30), MakeColor(11, 40, 0), MakeColor(200, 200, 200)});
  EXPECT_EQ(MeanColor(image, {0, 0, 1, 0}), MakeColor(10, 30, 15));  // 10.5 rounds to even
  EXPECT_EQ(MeanColor(image, {2, -5, 9, 9}), MakeColor(200, 200, 200));
  EXPECT_EQ(MeanColor(image, {5, 0, 9, 0}), 0u);
  TLinearBitmap gray(1, 1, TPixelFormat::Indexed8);
  EXPECT_THROW(MeanColor(gray, {0, 0, 0, 0}), ELinearBitmap);
}

TEST(MaintainLight, OnlyHueAndSaturationAreLeftToMatch) {
  // A target that is only brighter than the source needs no correction.
  EXPECT_EQ(MaintainLight(MakeColor(100, 100, 100), MakeColor(150, 150, 150)), MakeColor(100, 100, 100));
  // A coloured target of the same plain grey keeps its colour.
  EXPECT_EQ(MaintainLight(MakeColor(100, 100, 100), MakeColor(120, 80, 120)), MakeColor(120, 80, 120));
  // (1285 - 0 + 3) div 6 = 214 lower, clamped at 0.
  EXPECT_EQ(MaintainLight(MakeColor(0, 0, 0), MakeColor(255, 255, 10)), MakeColor(41, 41, 0));
}

// In RGB and HSI the source colour itself comes out (close to) the target colour; YCbCr keeps
// the source's luma and takes the target's chroma.
TEST(MatchColors, SourceColorBecomesTheTarget) {
  const TColor source = MakeColor(120, 90, 60), target = MakeColor(90, 110, 140);
  const TLinearBitmap original = ColorRow({source, source});
  const struct {
    TMatchModel model;
    bool gamma;
    int32_t tolerance;
  } cases[] = {{TMatchModel::Rgb, false, 0},
               {TMatchModel::Rgb, true, 1},
               {TMatchModel::Hsi, false, 4},
               {TMatchModel::Hsi, true, 4}};
  for (const auto& c : cases) {
    TLinearBitmap result;
    MatchColors(original, result, source, target, c.model, c.gamma);
    const TColor got = result.GetPixelColor(1, 0);
    for (int32_t shift : {0, 8, 16})
      EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((target >> shift) & 0xFF)), c.tolerance)
          << static_cast<int>(c.model) << " " << c.gamma << " " << std::hex << got;
  }
  TLinearBitmap chroma;
  MatchColors(original, chroma, source, target, TMatchModel::YCbCr, false);
  const TColor got = chroma.GetPixelColor(0, 0);
  const TColorTriple matched = TransformToBytes(YCbCrFullMatrix, RedOf(got), GreenOf(got), BlueOf(got));
  const TColorTriple wanted = TransformToBytes(YCbCrFullMatrix, RedOf(target), GreenOf(target), BlueOf(target));
  const TColorTriple kept = TransformToBytes(YCbCrFullMatrix, RedOf(source), GreenOf(source), BlueOf(source));
  EXPECT_NEAR(matched[0], kept[0], 1);
  EXPECT_NEAR(matched[1], wanted[1], 1);
  EXPECT_NEAR(matched[2], wanted[2], 1);
  // Gamma mapping through 0 has no gamma: the channel stays.
  TLinearBitmap result;
  MatchColors(ColorRow({MakeColor(0, 50, 50)}), result, MakeColor(0, 50, 50), MakeColor(70, 50, 50), TMatchModel::Rgb,
              true);
  EXPECT_EQ(result.GetPixelColor(0, 0), MakeColor(0, 50, 50));
}

}  // namespace
}  // namespace pixtrel

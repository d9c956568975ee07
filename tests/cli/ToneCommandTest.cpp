#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/AutoColorCorrection.h"
#include "processing/tone/ColorBalance.h"
#include "processing/tone/ColorMapFile.h"
#include "processing/tone/LocalContrast.h"
#include "processing/tone/MapTableText.h"
#include "support/Files.h"
#include "support/MorphologyFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::SamePixels;

using testing::kRose;
using testing::Load;

class ToneCommand : public testing::TApplyOnRose {};

TEST_F(ToneCommand, ColorMapperPresetsAndFiles) {
  const TLinearBitmap rose = Load(kRose);
  TLut exposure, gamma;
  LevelsMap(exposure, 20, 220);
  GammaMap(gamma, 2);
  ComposeMap(exposure, gamma);
  TLinearBitmap expected(rose);
  ApplyMapToBitmap(exposure, expected, kChannelAllBytes);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "preset=0", "black=20", "white=220", "gamma=2"}), expected))
      << run_.err;

  // A colour-map file on the green plane only.
  TLut ramp;
  for (size_t i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i / 3);
  SaveColorMap(ramp, dir_.File("third.col"));
  expected = rose;
  ApplyMapToBitmap(ramp, expected, kChannelGreen);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "plane=1", "file=" + dir_.File("third.col")}), expected)) << run_.err;

  // The expression preset: 1 - x over the unit range is the negative.
  TLut negative;
  for (size_t i = 0; i < 256; ++i) negative[i] = static_cast<uint8_t>(255 - i);
  expected = rose;
  ApplyMapToBitmap(negative, expected, kChannelAllBytes);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "preset=7", "map-function=1-x"}), expected)) << run_.err;

  // A whole table given as text, as the dialog hands over a smoothed or hand-drawn one: it wins
  // over a file and the preset, on the chosen plane.
  TLut drawn;
  for (size_t i = 0; i < 256; ++i) drawn[i] = static_cast<uint8_t>(i < 100 ? 2 * i : 255 - i / 2);
  expected = rose;
  ApplyMapToBitmap(drawn, expected, kChannelRed);
  EXPECT_TRUE(SamePixels(
      Apply({"color-mapper", "preset=6", "plane=2", "file=" + dir_.File("third.col"), "table=" + MapTableText(drawn)}),
      expected))
      << run_.err;
}

TEST_F(ToneCommand, AutoColorCorrectionModes) {
  for (int mode = 0; mode <= 2; ++mode) {
    TLinearBitmap expected = Load(kRose);
    AutoColorCorrection(expected, nullptr, static_cast<TAutoColorMode>(mode));
    EXPECT_TRUE(SamePixels(Apply({"auto-color-correction", "mode=" + std::to_string(mode)}), expected))
        << mode << ": " << run_.err;
  }
}

TEST_F(ToneCommand, AutoColorCorrectionAnalysesTheSelectionAndChangesOnlyIt) {
  const TLinearBitmap rose = Load(kRose);
  const TLinearBitmap result = Apply({"auto-color-correction", "mode=1", "--feather", "0", "--select", "10,10,30,20"});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  const TPixelRect rect{10, 10, 39, 29};
  TLinearBitmap analysed(rose), whole(rose);
  AutoColorCorrection(analysed, &rect, TAutoColorMode::SplitPlanes);
  AutoColorCorrection(whole, nullptr, TAutoColorMode::SplitPlanes);
  int32_t differsFromWhole = 0;
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x)
      for (int32_t c = 0; c < 3; ++c) {
        const bool inside = x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
        const uint8_t expected = inside ? analysed.PixelAddress(x, y)[c] : rose.PixelAddress(x, y)[c];
        ASSERT_EQ(result.PixelAddress(x, y)[c], expected) << x << "," << y;
        differsFromWhole += inside && expected != whole.PixelAddress(x, y)[c];
      }
  EXPECT_GT(differsFromWhole, 0);  // the selection's own levels, not the whole image's
}

TEST_F(ToneCommand, ColorBalanceAndWhiteBalance) {
  const TLinearBitmap rose = Load(kRose);
  // "Scale" with rows (0, -255, 0) zeroes green and leaves red and blue byte-identical.
  const TLinearBitmap scaled = Apply({"color-balance-and-curves", "preset=5", "row-2=-255"});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x) {
      ASSERT_EQ(scaled.PixelAddress(x, y)[0], rose.PixelAddress(x, y)[0]);
      ASSERT_EQ(scaled.PixelAddress(x, y)[1], 0);
      ASSERT_EQ(scaled.PixelAddress(x, y)[2], rose.PixelAddress(x, y)[2]);
    }
  // Every model through the command gives the algorithm's bytes.
  for (int model = 0; model <= 5; ++model) {
    TColorBalanceSettings settings;
    settings.Model = static_cast<TBalanceModel>(model);
    settings.Preset = TBalancePreset::Exposure;
    settings.Rows = {10, 230, 1.4};
    TLinearBitmap expected(rose);
    ColorBalance(expected, settings, 0);
    EXPECT_TRUE(SamePixels(Apply({"color-balance-and-curves", "model=" + std::to_string(model), "black-point=10",
                                  "white-point=230", "gamma=1.4"}),
                           expected))
        << model << ": " << run_.err;
  }
  // White balance over the selection: that rectangle's mean becomes neutral, the whole image
  // is scaled.
  TLinearBitmap expected(rose);
  TColorBalanceSettings white;
  white.Preset = TBalancePreset::Scale;
  white.Rows = WhiteBalanceRows(rose, {5, 5, 24, 14});
  ColorBalance(expected, white, 0);
  EXPECT_TRUE(SamePixels(Apply({"adjust-white-balance", "--select", "5,5,20,10"}), expected)) << run_.err;
  // Rows as the white balance dialog hands them on, a gain of 2.5 (row 382.5) included.
  white.Rows = {-95.625, 63.75, 382.5};
  expected = rose;
  ColorBalance(expected, white, 0);
  EXPECT_TRUE(SamePixels(Apply({"adjust-white-balance", "rows=-95.625,63.75,382.5"}), expected)) << run_.err;
}

TEST_F(ToneCommand, IncreaseLocalContrastGivesTheFilterResult) {
  const TLinearBitmap rose = Load(kRose);
  TLocalContrastSettings blend;
  blend.Method = TLocalContrastMethod::HistogramY;
  blend.Contrast = 150;
  blend.Saturation = 50;
  blend.LowGamma = 10;
  blend.EdgeStrength = 20;
  TLinearBitmap expected;
  TLocalContrastFilter(rose).Apply(blend, expected);
  EXPECT_TRUE(SamePixels(Apply({"increase-local-contrast", "method=1", "contrast=150", "saturation=50", "low-gamma=10",
                                "edge-detection=20"}),
                         expected))
      << run_.err;
  // "Reduce shadows" keeps the mean brightness of the selection's bounding rectangle.
  TLocalContrastSettings shadows;
  shadows.Method = TLocalContrastMethod::ReduceShadows;
  shadows.FilterSize = 20;
  // The result shows inside the selection only.
  const TPixelRect rect{5, 5, 24, 14};
  TLocalContrastFilter(rose, rect).Apply(shadows, expected);
  const TLinearBitmap result =
      Apply({"increase-local-contrast", "method=2", "filter-size=20", "--feather", "0", "--select", "5,5,20,10"});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x) {
      const bool inside = x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
      const TLinearBitmap& source = inside ? expected : rose;
      for (int32_t c = 0; c < 3; ++c)
        ASSERT_EQ(result.PixelAddress(x, y)[c], source.PixelAddress(x, y)[c]) << x << "," << y;
    }
}

TEST_F(ToneCommand, RefusalsLeaveTheOutputAlone) {
  testing::WriteFileBytes(out_, {1, 2, 3});
  testing::WriteFileBytes(dir_.File("short.col"), std::vector<uint8_t>(100, 0));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"auto-color-correction", "--select", "0,0,2,20"}, "Selection too small for analysis"},
      {{"color-mapper", "file=" + dir_.File("short.col")}, "Read less than expected"},
      {{"color-mapper", "preset=6", "points=0,0 9"}, "Invalid control points: 0,0 9"},
      {{"color-mapper", "table=0 1 2"}, "Invalid color map table"},
      {{"color-balance-and-curves", "preset=10"}, "Preset not offered for this color model"},
  };
  for (const auto& [operation, message] : cases) {
    Apply(operation);
    EXPECT_EQ(run_.exitCode, 1) << operation[0];
    EXPECT_NE(run_.err.find(message), std::string::npos) << run_.err;
    EXPECT_EQ(testing::ReadFileBytes(out_), (std::vector<uint8_t>{1, 2, 3}));
  }
}

}  // namespace
}  // namespace pixtrel

/*
 * Tests colour balance. Tables are built from settings and plane histograms for each model and
 * preset. A single-pass merge of split planes must match mapping each plane and then merging with
 * the matrix or per-pixel conversion. The Lab and HSI lookup tables must match their functions,
 * and the preview must match a full run while splitting only when the model changes. White-balance
 * rows come from a mean colour, and Keep and Replace blend around a chosen colour.
 */
#include <gtest/gtest.h>

#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ColorBalance.h"
#include "processing/tone/ColorBalancePreview.h"
#include "processing/tone/ToneFixtures.h"

namespace pixtrel {
namespace {

// Fields not set here keep their defaults.
TColorBalanceSettings Settings(TBalanceModel model, TBalancePreset preset, std::array<double, 3> rows) {
  TColorBalanceSettings settings;
  settings.Model = model;
  settings.Preset = preset;
  settings.Rows = rows;
  return settings;
}

TLut Identity() {
  TLut lut;
  IdentityMap(lut);
  return lut;
}

TEST(ColorBalance, ScaleWithoutGreenAndNeutralExposureOnARealPhoto) {
  const TLinearBitmap rose = testing::RosePhoto();
  TLinearBitmap scaled(rose);
  // A row r gives the gain (r + 255) / 255, so -255 zeroes green while rows of 0 keep the other
  // channels at gain 1.
  ColorBalance(scaled, Settings(TBalanceModel::RGB, TBalancePreset::Scale, {0, -255, 0}), 0);
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x) {
      ASSERT_EQ(scaled.PixelAddress(x, y)[0], rose.PixelAddress(x, y)[0]);
      ASSERT_EQ(scaled.PixelAddress(x, y)[1], 0);
      ASSERT_EQ(scaled.PixelAddress(x, y)[2], rose.PixelAddress(x, y)[2]);
    }
  for (TBalanceModel model : {TBalanceModel::RGB, TBalanceModel::CMY}) {
    TLinearBitmap exposed(rose);
    // These exposure rows are expected to give the identity for both channel models.
    ColorBalance(exposed, Settings(model, TBalancePreset::Exposure, {0, 255, 1}), 0);
    EXPECT_EQ(testing::PixelBytes(exposed), testing::PixelBytes(rose)) << static_cast<int>(model);
  }
}

TEST(ColorBalance, ChannelModelsMatchTheirSplitAndMerge) {
  // RGB and CMY map the channels directly; the result must be what splitting into the model's
  // planes, mapping them and merging gives, also for presets that read the plane histograms.
  const TLinearBitmap rose = testing::RosePhoto();
  for (TBalanceModel model : {TBalanceModel::RGB, TBalanceModel::CMY})
    for (const TColorBalanceSettings& settings : {Settings(model, TBalancePreset::Shadow, {-100, 30, 200}),
                                                  Settings(model, TBalancePreset::HistogramEqualization, {256, 5, 64}),
                                                  Settings(model, TBalancePreset::Exposure, {20, 200, 1.7})}) {
      const auto planes = SplitBalancePlanes(rose, model);
      TPlaneHistograms histograms;
      // Histograms come from the split planes, so presets that read them see the same data as
      // ColorBalance.
      for (size_t c = 0; c < 3; ++c) BuildHistogram(histograms[c], planes[c], kChannelAllBytes);
      TLinearBitmap expected;
      // The pixel count is the total the histogram presets divide by.
      MergeBalancePlanes(planes, model, ColorBalanceTables(settings, histograms, rose.Width() * rose.Height()),
                         expected);
      TLinearBitmap direct(rose);
      ColorBalance(direct, settings, 0);
      EXPECT_EQ(testing::PixelBytes(direct), testing::PixelBytes(expected))
          << static_cast<int>(model) << " preset " << static_cast<int>(settings.Preset);
    }
}

TEST(ColorBalance, TheMergeLooksUpTablesAndConversionsAsMappingThenMergingDoes) {
  // Each model's planes of the photo through three different tables, merged in one pass, against
  // mapping the planes first and merging with the per-pixel conversion functions.
  const TLinearBitmap rose = testing::RosePhoto();
  TBalanceTables tables;
  // Three different tables so that a plane sent through the wrong table shows: at i = 40 they give
  // 215, 80 and 24.
  for (size_t i = 0; i < 256; ++i) {
    tables[0][i] = static_cast<uint8_t>(255 - i);
    tables[1][i] = static_cast<uint8_t>(std::min<size_t>(i * 2, 255));
    tables[2][i] = static_cast<uint8_t>((i * 7) % 256);
  }
  for (TBalanceModel model :
       {TBalanceModel::CMY, TBalanceModel::YCbCr, TBalanceModel::YIQ, TBalanceModel::Lab, TBalanceModel::HSI}) {
    const auto planes = SplitBalancePlanes(rose, model);
    std::array<TLinearBitmap, 3> mapped;
    for (size_t c = 0; c < 3; ++c) {
      mapped[c] = planes[c];
      ApplyMapToBitmap(tables[c], mapped[c], kChannelAllBytes);
    }
    TLinearBitmap expected, merged;
    // Matrices for CMY, YCbCr and YIQ; per-pixel functions for Lab and, through the default, HSI,
    // the only other model in the loop.
    switch (model) {
      case TBalanceModel::CMY: MergeWithMatrix(mapped[0], mapped[1], mapped[2], CMYMatrix, expected); break;
      case TBalanceModel::YCbCr:
        MergeWithMatrix(mapped[0], mapped[1], mapped[2], InverseYCbCrFullMatrix(), expected);
        break;
      case TBalanceModel::YIQ: MergeWithMatrix(mapped[0], mapped[1], mapped[2], InverseYIQMatrix(), expected); break;
      case TBalanceModel::Lab: MergeWithFunction(mapped[0], mapped[1], mapped[2], LabToRGB, expected); break;
      default: MergeWithFunction(mapped[0], mapped[1], mapped[2], HSIToRGB, expected); break;
    }
    MergeBalancePlanes(planes, model, tables, merged);
    EXPECT_EQ(testing::PixelBytes(merged), testing::PixelBytes(expected)) << static_cast<int>(model);
  }
}

TEST(ColorBalance, ConversionTablesGiveTheFunctionsBytes) {
  // Every lightness and a, and every hue and saturation, over a spread of third bytes.
  const TLabToRGBTables lab;
  const THSIToRGBTables hsi;
  for (int32_t first = 0; first < 256; ++first)
    for (int32_t second = 0; second < 256; ++second)
      for (int32_t third = 0; third < 256; third += 15) {
        const auto c1 = static_cast<uint8_t>(first), c2 = static_cast<uint8_t>(second),
                   c3 = static_cast<uint8_t>(third);
        ASSERT_EQ(lab.Apply(c1, c2, c3), LabToRGB(c1, c2, c3)) << first << ' ' << second << ' ' << third;
        ASSERT_EQ(hsi.Apply(c1, c2, c3), HSIToRGB(c1, c2, c3)) << first << ' ' << second << ' ' << third;
      }
}

TEST(ColorBalancePreview, KeepsThePlanesAndGivesTheOperationsBytes) {
  const TLinearBitmap rose = testing::RosePhoto();
  TColorBalancePreview preview(rose);
  const TColorBalanceSettings runs[] = {
      Settings(TBalanceModel::Lab, TBalancePreset::Exposure, {20, 200, 1.7}),
      Settings(TBalanceModel::Lab, TBalancePreset::HistogramEqualization, {256, 5, 64}),
      Settings(TBalanceModel::Lab, TBalancePreset::Keep, {0, 0, 0}),
      Settings(TBalanceModel::RGB, TBalancePreset::Shadow, {-100, 30, 200}),
      Settings(TBalanceModel::HSI, TBalancePreset::Exposure, {10, 230, 1.4}),
      Settings(TBalanceModel::HSI, TBalancePreset::Shadow, {-100, 30, 200}),
      Settings(TBalanceModel::YCbCr, TBalancePreset::Replace, {0, 0, 0}),
  };
  // Lab splits once and is reused twice; the RGB run adds nothing; HSI splits once for two runs;
  // YCbCr adds the third split.
  const int32_t expectedSplits[] = {1, 1, 1, 1, 2, 2, 3};  // RGB needs none; a new model splits once
  for (size_t i = 0; i < std::size(runs); ++i) {
    TLinearBitmap result, expected(rose);
    // The preview and the full run get the same chosen colour, so Keep and Replace blend the same
    // way.
    preview.Apply(runs[i], 0x3060C0, result);
    ColorBalance(expected, runs[i], 0x3060C0);
    EXPECT_EQ(testing::PixelBytes(result), testing::PixelBytes(expected)) << i;
    EXPECT_EQ(preview.SplitRuns(), expectedSplits[i]) << i;
  }
}

TEST(ColorBalance, WhiteBalanceOfAMeanColor) {
  // A rectangle of mean (200, 100, 50): L = 125, gains 0.625, 1.25, 2.5. The blue row, 382.5,
  // lies beyond the dialog's edit range; it is used as it stands.
  TLinearBitmap image(4, 2, TPixelFormat::Bgr24);
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 2; ++y) {
      uint8_t* pixel = image.PixelAddress(x, y);
      // Columns alternate blue 60 and 40 and red 210 and 190 around a green of 100, for a mean in
      // R, G, B order of 200, 100, 50.
      pixel[0] = x % 2 ? 40 : 60;
      pixel[1] = 100;
      pixel[2] = x % 2 ? 190 : 210;
    }
  // The rows run R, G, B while the bytes are B, G, R, so rows[0] scales byte 2. Each row is 255 x
  // gain - 255, and gain is 125 over the channel mean.
  const std::array<double, 3> rows = WhiteBalanceRows(image, {0, 0, 3, 1});
  EXPECT_NEAR((rows[0] + 255) / 255, 0.625, 1e-12);
  EXPECT_NEAR((rows[1] + 255) / 255, 1.25, 1e-12);
  EXPECT_NEAR((rows[2] + 255) / 255, 2.5, 1e-12);
  ColorBalance(image, Settings(TBalanceModel::RGB, TBalancePreset::Scale, rows), 0);
  EXPECT_EQ(image.PixelAddress(0, 0)[2], 131);  // round(210 * 0.625)
  EXPECT_EQ(image.PixelAddress(0, 0)[1], 125);
  EXPECT_EQ(image.PixelAddress(0, 0)[0], 150);  // 60 * 2.5
  // The second column's blue: 40 x 2.5 = 100.
  EXPECT_EQ(image.PixelAddress(1, 0)[0], 100);
}

TEST(ColorBalance, TablesOfTheModelsAndPresets) {
  // Empty histograms and a zero pixel count serve presets that do not read them.
  const TPlaneHistograms none;
  // Hue rotation turns the other way round for negative rows (a Euclidean modulo).
  TBalanceTables tables = ColorBalanceTables(Settings(TBalanceModel::HSI, TBalancePreset::Add, {-10, 5, 5}), none, 0);
  // Hue 0 moved by -10 wraps to 246, and 10 lands on 0; saturation 0 plus 5 gives 5.
  EXPECT_EQ(tables[0][0], 246);
  EXPECT_EQ(tables[0][10], 0);
  EXPECT_EQ(tables[1][0], 5);
  // A negative threshold is the identity for the luminance models, a reversed threshold for RGB.
  tables = ColorBalanceTables(Settings(TBalanceModel::YCbCr, TBalancePreset::Threshold, {-20, 0, 0}), none, 0);
  EXPECT_EQ(tables[0], Identity());
  tables = ColorBalanceTables(Settings(TBalanceModel::RGB, TBalancePreset::Threshold, {-20, 0, 0}), none, 0);
  // The reversed RGB threshold sends values up to 20 to 255 and those above to 0.
  EXPECT_EQ(tables[0][20], 255);
  EXPECT_EQ(tables[0][21], 0);
  // Exposure changes only the channels the model leaves switchable (YCbCr: luminance).
  tables = ColorBalanceTables(Settings(TBalanceModel::YCbCr, TBalancePreset::Exposure, {20, 200, 1}), none, 0);
  EXPECT_NE(tables[0], Identity());
  EXPECT_EQ(tables[1], Identity());
  EXPECT_EQ(tables[2], Identity());
  // The formula on the checked channels: "x" over the unit range is the identity, 1 - x the
  // negative; unchecked channels keep the identity.
  TColorBalanceSettings formula = Settings(TBalanceModel::RGB, TBalancePreset::Expression, {0, 0, 0});
  // Channels 5 is binary 101: tables 0 and 2 take the formula, and table 1 stays the identity.
  formula.Channels = 5;
  formula.Expression = "1-x";
  tables = ColorBalanceTables(formula, none, 0);
  EXPECT_EQ(tables[0][0], 255);
  // 1 - x on 200 gives 255 - 200 = 55.
  EXPECT_EQ(tables[0][200], 55);
  EXPECT_EQ(tables[1], Identity());
  EXPECT_EQ(tables[2][255], 0);
  formula.Expression = "x";
  EXPECT_EQ(ColorBalanceTables(formula, none, 0)[2], Identity());
  // Mid scale of (100, 0, 0): m = (2 x 355 + 3 x 255 + 255) / 6, about 288.3.
  const std::array<double, 3> mid = MidScaleRows({100, 0, 0});
  // The three expected rows add up to zero.
  EXPECT_NEAR(mid[0], 59, 0.5);
  EXPECT_NEAR(mid[1], -29.5, 0.5);
  EXPECT_NEAR(mid[2], -29.5, 0.5);
  EXPECT_TRUE(ModelOffersPreset(TBalanceModel::HSI, TBalancePreset::Keep));
  EXPECT_FALSE(ModelOffersPreset(TBalanceModel::RGB, TBalancePreset::Keep));
  EXPECT_FALSE(ModelOffersPreset(TBalanceModel::YCbCr, TBalancePreset::WBMin));
}

TEST(ColorBalance, KeepChangesOnlyColorsNearTheChosenOne) {
  TLinearBitmap image(2, 1, TPixelFormat::Bgr24);
  // Bytes are B, G, R, so the second pixel is pure red at 220.
  const uint8_t pixels[] = {100, 100, 100, 0, 0, 220};  // grey, red
  std::copy(std::begin(pixels), std::end(pixels), image.Row(0));
  const TColorBalanceSettings settings = Settings(TBalanceModel::HSI, TBalancePreset::Keep, {0, 0, 100});
  TLinearBitmap unblended(image);
  {
    const auto planes = SplitBalancePlanes(image, TBalanceModel::HSI);
    // The tables applied to both pixels with no blending: what a full change looks like.
    MergeBalancePlanes(planes, TBalanceModel::HSI, ColorBalanceTables(settings, {}, 2), unblended);
  }
  TLinearBitmap kept(image), replaced(image);
  // Keep with grey chosen: the grey takes the full change and the red keeps its bytes.
  ColorBalance(kept, settings, MakeColor(100, 100, 100));
  TColorBalanceSettings replace = settings;
  replace.Preset = TBalancePreset::Replace;
  // Replace does the opposite: the chosen grey stays and the distant red takes the change.
  ColorBalance(replaced, replace, MakeColor(100, 100, 100));
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(kept.Row(0)[c], unblended.Row(0)[c]);      // the chosen colour takes the change
    EXPECT_EQ(kept.Row(0)[3 + c], image.Row(0)[3 + c]);  // a distant colour keeps its own
    EXPECT_EQ(replaced.Row(0)[c], image.Row(0)[c]);
    EXPECT_EQ(replaced.Row(0)[3 + c], unblended.Row(0)[3 + c]);
  }
  // If the tables left the grey as it was, the equalities above would hold for any blend.
  EXPECT_NE(unblended.Row(0)[0], image.Row(0)[0]);  // the change is visible at all
}

}  // namespace
}  // namespace pixtrel

/*
 * Builds the three lookup tables of a colour balance setting and applies them to a Bgr24 image.
 * ColorBalanceTables starts from identity tables and fills in either one shared table for the
 * checked channels or one table per plane from that plane's row. RGB and CMY skip any split:
 * BalanceChannelsInPlace maps the channels directly, with mirrored tables for CMY. Other models go
 * through SplitBalancePlanes, BalancePlaneHistograms and BalanceFromPlanes, which merges the
 * mapped planes back through the model's inverse conversion and, for Keep and Replace, blends the
 * result with the original by chroma distance.
 */
#include "processing/tone/ColorBalance.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/color/MatrixTables.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ColorMapper.h"

namespace pixtrel {

namespace {

using P = TBalancePreset;

// The smallest gamma a row may give (a gamma of 0 has no table).
constexpr double kMinGamma = 0.00001;

bool IsChromaModel(TBalanceModel model) {
  return model == TBalanceModel::YCbCr || model == TBalanceModel::YIQ || model == TBalanceModel::Lab ||
         model == TBalanceModel::HSI;
}

// The presets that rotate the hue plane of HSI instead of bending it.
bool RotatesHue(TBalancePreset preset) {
  const int32_t index = static_cast<int32_t>(preset);
  // These are Shadow, Midtone, Highlight, Scale, Add, Threshold, Gamma, Keep and Replace. For HSI,
  // ColorBalanceTables replaces their plane-0 table with a rotation.
  return (index >= 2 && index <= 5) || (index >= 7 && index <= 11);
}

void PerChannelTable(TLut& lut, const TColorBalanceSettings& settings, const THistogram& histogram, size_t channel) {
  // p is this plane's row, and r is that row rounded, for the presets that need an integer.
  const double p = settings.Rows[channel];
  const int32_t r = RoundToInt(p);
  switch (settings.Preset) {
    // The code passes 64 and 64 + p * 64 / 255, so row 255 gives 128 and row -255 gives 0. Midtone
    // and Highlight follow the same pattern at 128 and 192.
    case P::Shadow: return KneeMap(lut, 64, 64 + p * 64 / 255);
    case P::Midtone: return KneeMap(lut, 128, 128 + p * 128 / 255);
    case P::Highlight: return KneeMap(lut, 192, 192 + p * 192 / 255);
    case P::Scale: return KneeMap(lut, 255, p + 255);
    case P::WBMin: {
      // Every row is scaled by one factor, so that the largest gain m = max row + 255 lands on
      // 255. For example, rows 45, 0, 0 give m = 300 and factor 0.85, so the second arguments are
      // 255, 216.75 and 216.75. A largest gain of 1 or less uses factor 255 instead.
      const double m = std::max({settings.Rows[0], settings.Rows[1], settings.Rows[2]}) + 255;
      const double factor = m <= 1 ? 255 : 255 / m;
      return KneeMap(lut, 255, (p + 255) * factor);
    }
    case P::Add: return OffsetMap(lut, r);
    case P::Threshold:
      // On a chroma model, a negative threshold leaves the plane unchanged instead of thresholding
      // it.
      if (IsChromaModel(settings.Model) && r < 0) return IdentityMap(lut);
      return ThresholdMap(lut, r);
    case P::Gamma: return GammaMap(lut, std::max(p, kMinGamma));
    case P::Keep:
    case P::Replace:
      // Keep and Replace leave plane 0 unchanged and scale only planes 1 and 2 by their rows.
      if (channel == 0) return IdentityMap(lut);
      return KneeMap(lut, 255, p + 255);
    case P::HistogramEqualization:
      // A level count below 2 gives the identity, both here and for Quantizer.
      if (r < 2) return IdentityMap(lut);
      return EqualizeMap(lut, histogram, r);
    case P::Quantizer:
      if (r < 2) return IdentityMap(lut);
      return QuantizeMap(lut, r);
    default: return IdentityMap(lut);
  }
}

// Presets 0, 1, 14 and 15: one table for every checked channel.
bool UsesCheckedChannels(TBalancePreset preset) {
  return preset == P::Exposure || preset == P::BrightnessContrast || preset == P::UserDefined ||
         preset == P::Expression;
}

// Exposure takes rows 0 and 1 as black and white levels and row 2 as gamma, at least kMinGamma.
// BrightnessContrast takes rows 0 and 1, and UserDefined bends the identity through the control
// points.
TLut CheckedChannelTable(const TColorBalanceSettings& settings, const TPlaneHistograms& histograms, uint32_t checked,
                         int64_t pixelCount) {
  TLut lut;
  switch (settings.Preset) {
    case P::Exposure: {
      TLut gamma;
      LevelsMap(lut, RoundToInt(settings.Rows[0]), RoundToInt(settings.Rows[1]));
      GammaMap(gamma, std::max(settings.Rows[2], kMinGamma));
      ComposeMap(lut, gamma);
      return lut;
    }
    case P::BrightnessContrast:
      BrightnessContrastMap(lut, RoundToInt(settings.Rows[0]), RoundToInt(settings.Rows[1]));
      return lut;
    case P::UserDefined:
      IdentityMap(lut);
      CurveMap(lut, settings.Points);
      return lut;
    default: {
      // For Expression, the histograms of the checked planes are summed. The formula's bins and
      // count then cover all of those planes, and p is the number of checked planes.
      THistogram sum;
      int32_t planes = 0;
      for (size_t c = 0; c < 3; ++c) {
        if (!(checked & (1u << c))) continue;
        ++planes;
        for (size_t level = 0; level < 256; ++level) sum.Bins[level] += histograms[c].Bins[level];
        sum.Total += histograms[c].Total;
      }
      return ExpressionMap(settings.Expression, sum, settings.ColorRange01, pixelCount, planes);
    }
  }
}

}  // namespace

bool ModelOffersPreset(TBalanceModel model, TBalancePreset preset) {
  const int32_t index = static_cast<int32_t>(preset);
  // Indices outside 0..15 are refused, and every model offers 12..15.
  if (index < 0 || index > 15) return false;
  if (index >= 12) return true;
  switch (model) {
    case TBalanceModel::YCbCr: return index <= 5 || index == 7 || index == 8 || index == 9;
    case TBalanceModel::HSI: return index <= 5 || index == 7 || index == 10 || index == 11;
    default: return index <= 8;
  }
}

uint32_t ModelChannels(TBalanceModel model) {
  switch (model) {
    case TBalanceModel::RGB:
    // 7 sets bits 0..2, 4 sets only bit 2 and 1 sets only bit 0.
    case TBalanceModel::CMY: return 7;
    case TBalanceModel::HSI: return 4;
    default: return 1;
  }
}

TBalanceTables ColorBalanceTables(const TColorBalanceSettings& settings, const TPlaneHistograms& histograms,
                                  int64_t pixelCount) {
  TBalanceTables tables;
  // Starting from identities keeps unchecked channels unchanged.
  for (TLut& table : tables) IdentityMap(table);
  if (UsesCheckedChannels(settings.Preset)) {
    // Only channels that are both checked and switchable in this model receive the shared table.
    const uint32_t checked = settings.Channels & ModelChannels(settings.Model);
    const TLut lut = CheckedChannelTable(settings, histograms, checked, pixelCount);
    for (size_t c = 0; c < 3; ++c)
      if (checked & (1u << c)) tables[c] = lut;
    return tables;
  }
  for (size_t c = 0; c < 3; ++c) PerChannelTable(tables[c], settings, histograms[c], c);
  if (settings.Model == TBalanceModel::HSI && RotatesHue(settings.Preset)) {
    // Hue is treated as a circle of 256 steps: a turn of 10 sends 250 to 4. EuclideanMod wraps a
    // negative turn the other way.
    const int64_t turn = RoundToInt(settings.Rows[0]);
    for (int64_t i = 0; i < 256; ++i)
      tables[0][static_cast<size_t>(i)] = static_cast<uint8_t>(EuclideanMod(i + turn, 256));
  }
  return tables;
}

std::array<TLinearBitmap, 3> SplitBalancePlanes(const TLinearBitmap& image, TBalanceModel model) {
  RequireBgr24(image);
  std::array<TLinearBitmap, 3> planes;
  switch (model) {
    case TBalanceModel::RGB: SplitRGB(image, planes[0], planes[1], planes[2]); break;
    case TBalanceModel::CMY: SplitWithMatrix(image, planes[0], planes[1], CMYMatrix, planes[2]); break;
    case TBalanceModel::YCbCr: SplitWithMatrix(image, planes[0], planes[1], YCbCrFullMatrix, planes[2]); break;
    case TBalanceModel::YIQ: SplitWithMatrix(image, planes[0], planes[1], YIQMatrix, planes[2]); break;
    case TBalanceModel::Lab: SplitWithFunction(image, planes[0], planes[1], RGBToLab, planes[2]); break;
    case TBalanceModel::HSI: SplitWithFunction(image, planes[0], planes[1], RGBToHSI, planes[2]); break;
  }
  return planes;
}

namespace {

// Each plane's byte through its table, then the model's conversion back, in one pass: the same
// bytes as mapping the planes first.
template <typename PlanesToPixel>
void MergeMapped(const std::array<TLinearBitmap, 3>& planes, const TBalanceTables& tables, TLinearBitmap& target,
                 PlanesToPixel pixel) {
  MergePlanesWith(planes[0], planes[1], planes[2], target, [&](uint8_t c1, uint8_t c2, uint8_t c3) {
    return pixel(tables[0][c1], tables[1][c2], tables[2][c3]);
  });
}

}  // namespace

void MergeBalancePlanes(const std::array<TLinearBitmap, 3>& planes, TBalanceModel model, const TBalanceTables& tables,
                        TLinearBitmap& target) {
  // TMatrixTables is built once per merge, outside the per-pixel lambda.
  const auto withMatrix = [&](const TColorMatrix& matrix) {
    const TMatrixTables products(matrix);
    MergeMapped(planes, tables, target,
                [&products](uint8_t c1, uint8_t c2, uint8_t c3) { return products.Apply(c1, c2, c3); });
  };
  switch (model) {
    case TBalanceModel::RGB:
      return MergeMapped(planes, tables, target, [](uint8_t r, uint8_t g, uint8_t b) { return TColorTriple{r, g, b}; });
    // CMY uses the same matrix in both directions, because 255 - value undoes itself.
    case TBalanceModel::CMY: return withMatrix(CMYMatrix);
    case TBalanceModel::YCbCr: return withMatrix(InverseYCbCrFullMatrix());
    case TBalanceModel::YIQ: return withMatrix(InverseYIQMatrix());
    case TBalanceModel::Lab: {
      const TLabToRGBTables lab;
      return MergeMapped(planes, tables, target,
                         [&lab](uint8_t l, uint8_t a, uint8_t b) { return lab.Apply(l, a, b); });
    }
    case TBalanceModel::HSI: {
      const THSIToRGBTables hsi;
      return MergeMapped(planes, tables, target,
                         [&hsi](uint8_t h, uint8_t s, uint8_t i) { return hsi.Apply(h, s, i); });
    }
  }
}

// The distance is the sum of the Cb and Cr differences from KeepColor, times 3.5, clamped to
// 0..256, and it sets the weight of the original byte. Keep gives distant pixels more of the
// original, and Replace gives near ones more. Example: differences of 10 and 6 give 56, so with
// Keep a balanced 200 and an original 100 give (200*200 + 56*100 + 128) / 256 = 178.
void BlendByChroma(const TLinearBitmap& original, TColor keepColor, bool keep, TLinearBitmap& target) {
  const auto chroma = [](double red, double green, double blue) {
    const std::array<double, 3> ycc = TransformToDoubles(YCbCrFullMatrix, red, green, blue);
    return std::array<double, 2>{ycc[1], ycc[2]};
  };
  const std::array<double, 2> chosen = chroma(RedOf(keepColor), GreenOf(keepColor), BlueOf(keepColor));
  ParallelFor(
      0, target.Height() - 1,
      [&](int32_t y) {
        const uint8_t* source = original.Row(y);
        uint8_t* pixel = target.Row(y);
        for (int32_t x = 0; x < target.Width(); ++x, source += 3, pixel += 3) {
          // The source is stored as B, G, R, so its bytes are passed reversed to match the red,
          // green, blue order of chroma.
          const std::array<double, 2> own = chroma(source[2], source[1], source[0]);
          const double distance =
              std::clamp((std::abs(own[0] - chosen[0]) + std::abs(own[1] - chosen[1])) * 3.5, 0.0, 256.0);
          const int32_t weight = keep ? RoundToInt(distance) : 256 - RoundToInt(distance);
          for (int32_t c = 0; c < 3; ++c)
            pixel[c] = static_cast<uint8_t>((pixel[c] * (256 - weight) + weight * source[c] + 128) / 256);
        }
      },
      16);
}

namespace {

// RGB and CMY planes are the channels themselves (CMY: 255 - value, exactly), so their tables
// go straight onto the channels without a split: the same bytes, a fraction of the work.
void BalanceChannelsInPlace(TLinearBitmap& image, const TColorBalanceSettings& settings) {
  TPlaneHistograms histograms;
  // Plane c reads channel kChannelRed - c, so plane 0 is red and plane 2 is blue, matching the
  // order of the rows.
  for (int32_t c = 0; c < 3; ++c) BuildHistogram(histograms[static_cast<size_t>(c)], image, kChannelRed - c);
  const bool cmy = settings.Model == TBalanceModel::CMY;
  if (cmy)
    for (THistogram& histogram : histograms) std::reverse(histogram.Bins.begin(), histogram.Bins.end());
  const TBalanceTables tables = ColorBalanceTables(settings, histograms, int64_t{image.Width()} * image.Height());
  for (int32_t c = 0; c < 3; ++c) {
    TLut channel = tables[static_cast<size_t>(c)];
    if (cmy)
      for (size_t v = 0; v < 256; ++v) channel[v] = static_cast<uint8_t>(255 - tables[static_cast<size_t>(c)][255 - v]);
    ApplyMapToBitmap(channel, image, kChannelRed - c);
  }
}

}  // namespace

void BalanceFromPlanes(const TLinearBitmap& original, const std::array<TLinearBitmap, 3>& planes,
                       const TPlaneHistograms& histograms, const TColorBalanceSettings& settings, TColor keepColor,
                       TLinearBitmap& result) {
  // The pixel count is that of the whole image, which is the formula's t.
  const TBalanceTables tables = ColorBalanceTables(settings, histograms, int64_t{original.Width()} * original.Height());
  MergeBalancePlanes(planes, settings.Model, tables, result);
  // The blend reads Original and writes over Result, so it must run after the merge has filled
  // Result.
  if (settings.Preset == P::Keep || settings.Preset == P::Replace)
    BlendByChroma(original, keepColor, settings.Preset == P::Keep, result);
}

TPlaneHistograms BalancePlaneHistograms(const std::array<TLinearBitmap, 3>& planes) {
  TPlaneHistograms histograms;
  for (size_t c = 0; c < 3; ++c) BuildHistogram(histograms[c], planes[c], kChannelAllBytes);
  return histograms;
}

bool BalancesChannelsDirectly(TBalanceModel model) {
  return model == TBalanceModel::RGB || model == TBalanceModel::CMY;
}

void ColorBalance(TLinearBitmap& image, const TColorBalanceSettings& settings, TColor keepColor) {
  RequireBgr24(image);
  if (!image.HasImage()) return;
  // RGB and CMY are mapped in place without a split. ModelOffersPreset does not list Keep or
  // Replace for them, and those are the only presets that blend.
  if (BalancesChannelsDirectly(settings.Model)) return BalanceChannelsInPlace(image, settings);
  const std::array<TLinearBitmap, 3> planes = SplitBalancePlanes(image, settings.Model);
  TLinearBitmap result;
  BalanceFromPlanes(image, planes, BalancePlaneHistograms(planes), settings, keepColor, result);
  // The image is untouched until this move, so an error during balancing leaves it as it was.
  image.MoveFrom(result);
}

std::array<double, 3> MidScaleRows(const std::array<double, 3>& rows) {
  // Example: rows 45, 0, 0 give gains 300, 255, 255 and m = 270, so the new rows are about 28.33,
  // -14.17 and -14.17. Rows that are all 0 stay 0.
  const double m = (2 * (rows[0] + 255) + 3 * (rows[1] + 255) + (rows[2] + 255)) / 6;
  // Because the test is written as !(m > 0), a NaN m also returns the rows unchanged.
  if (!(m > 0)) return rows;
  return {(rows[0] + 255) * 255 / m - 255, (rows[1] + 255) * 255 / m - 255, (rows[2] + 255) * 255 / m - 255};
}

std::array<double, 3> WhiteBalanceRows(const TLinearBitmap& image, const TPixelRect& rect) {
  std::array<double, 3> means{};  // red, green, blue
  for (int32_t c = 0; c < 3; ++c) {
    THistogram histogram;
    HistogramOfRect(histogram, image, rect, kChannelRed - c);
    // The floor of 0.1 keeps a black channel from causing a division by zero below.
    means[static_cast<size_t>(c)] = std::max(HistogramStats(histogram).Mean, 0.1);
  }
  // k is 255 / L, with L the weighted mean, so each row becomes 255 L / m - 255. Means of 100, 120
  // and 140 give L of about 116.67 and a red row of 42.5.
  const double k = 1530 / (2 * means[0] + 3 * means[1] + means[2]);
  return {65025 / (k * means[0]) - 255, 65025 / (k * means[1]) - 255, 65025 / (k * means[2]) - 255};
}

}  // namespace pixtrel

/*
 * Builds the colour mapper's lookup tables and applies them to an image. ColorMapperTable turns
 * one preset and its values into a table, using the chosen plane's histogram for equalisation and
 * expressions. ExpressionMap evaluates a formula once per level, with x, hx, count, t and p bound.
 * ColorPlaneHistogram and ApplyColorMapperTables pick planes by the same format and plane tests,
 * so a table made from a plane's histogram lands on that plane. The remaining functions format
 * statistics and formula values for display and parse control-point text.
 */
#include "processing/tone/ColorMapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "processing/color/ColorPlanes.h"
#include "processing/tone/ApplyMap.h"

namespace pixtrel {

namespace {

// Read as: s becomes hx plus its previous value for any level above 0, and the result is s /
// count. If s persists between levels, this is the cumulative share of pixels up to x.
constexpr char kEqualizingExpression[] = ":s=s*(x>0)+hx; s/count";

TLut ExposureMap(const TColorMapperSettings& settings) {
  TLut lut, gamma;
  // Values 0 and 1 are the black and white levels and value 2 is the gamma, composed into one
  // table.
  LevelsMap(lut, RoundToInt(settings.Values[0]), RoundToInt(settings.Values[1]));
  GammaMap(gamma, settings.Values[2]);
  ComposeMap(lut, gamma);
  return lut;
}

// The entry an expression value gives; NaN and infinities are sorted out by the comparisons.
uint8_t ExpressionEntry(long double value, bool colorRange01) {
  const double v = static_cast<double>(value) * (colorRange01 ? 255.0 : 1.0);
  // NaN and minus infinity fail this test and become 0, and the next line turns plus infinity into
  // 255. In the 0..1 range, 0.5 gives 127.5, which rounds half to even to 128.
  if (!(v >= 0)) return 0;
  if (v > 255) return 255;
  return static_cast<uint8_t>(RoundHalfEven(v));
}

bool IsPointSeparator(char c) { return c == ' ' || c == ';' || c == '\t'; }

}  // namespace

TColorMapperSettings DefaultColorMapperSettings(TColorMapperPreset preset) {
  TColorMapperSettings settings;
  settings.Preset = preset;
  switch (preset) {
    case TColorMapperPreset::Exposure: settings.Values = {0, 255, 1}; break;
    case TColorMapperPreset::BrightnessContrast: settings.Values = {0, 0, 0}; break;
    case TColorMapperPreset::Threshold: settings.Values = {127, 0, 0}; break;
    case TColorMapperPreset::HistogramEqualization:
    // Both presets default to 256 levels.
    case TColorMapperPreset::Quantizer: settings.Values = {256, 0, 0}; break;
    case TColorMapperPreset::ZeroPoint: settings.Values = {127, 0, 0}; break;
    case TColorMapperPreset::DefineCurve: settings.Values = {127, 127, 0}; break;
    case TColorMapperPreset::Expression: settings.Values = {0, 0, 0}; break;
  }
  settings.Points = {{0, 0}, {63, 63}, {127, 127}, {192, 192}, {255, 255}};
  settings.Expression = kEqualizingExpression;
  return settings;
}

TLut ColorMapperTable(const TColorMapperSettings& settings, const THistogram& histogram, int64_t pixelCount,
                      int32_t planeCount) {
  TLut lut;
  const auto value = [&](size_t index) { return RoundToInt(settings.Values[index]); };
  switch (settings.Preset) {
    case TColorMapperPreset::Exposure: return ExposureMap(settings);
    case TColorMapperPreset::BrightnessContrast: BrightnessContrastMap(lut, value(0), value(1)); return lut;
    case TColorMapperPreset::Threshold: ThresholdMap(lut, value(0)); return lut;
    case TColorMapperPreset::HistogramEqualization: EqualizeMap(lut, histogram, value(0)); return lut;
    case TColorMapperPreset::Quantizer: QuantizeMap(lut, value(0)); return lut;
    case TColorMapperPreset::ZeroPoint: ZeroPointMap(lut, value(0)); return lut;
    case TColorMapperPreset::DefineCurve:
      IdentityMap(lut);
      CurveMap(lut, settings.Points);
      return lut;
    case TColorMapperPreset::Expression:
      return ExpressionMap(settings.Expression, histogram, settings.ColorRange01, pixelCount, planeCount);
  }
  // Reached only for a preset value outside the listed cases.
  throw Exception("Not implemented");
}

TLut ExpressionMap(std::string_view expression, const THistogram& histogram, bool colorRange01, int64_t pixelCount,
                   int32_t planeCount) {
  TSymbolTable table;
  // x and hx start at 0 and are overwritten for each level, while count, t and p stay fixed for
  // the whole table.
  TTemporaryBinding x(table, "x", 0), hx(table, "hx", 0);
  TTemporaryBinding count(table, "count", static_cast<long double>(histogram.Total));
  TTemporaryBinding t(table, "t", static_cast<long double>(pixelCount)), p(table, "p", planeCount);
  TLut lut;
  for (size_t level = 0; level < 256; ++level) {
    // With ColorRange01, x runs over 0..1 (level / 255) and ExpressionEntry scales the result back
    // by 255. Otherwise both stay in 0..255.
    x.Value().Value = colorRange01 ? static_cast<long double>(level) / 255 : static_cast<long double>(level);
    hx.Value().Value = static_cast<long double>(histogram.Bins[level]);
    try {
      lut[level] = ExpressionEntry(EvaluateExpression(expression, &table), colorRange01);
    } catch (const Exception&) {
      lut[level] = 0;
    }
  }
  return lut;
}

std::string PixelCountText(std::string_view expression, const THistogram& histogram, int32_t level, int64_t pixelCount,
                           int32_t planeCount) {
  // The level is clamped to a bin, so -5 reads bin 0 and 300 reads bin 255. Here x is the level
  // itself, never scaled to 0..1.
  const size_t bin = static_cast<size_t>(std::clamp(level, 0, 255));
  TSymbolTable table;
  TTemporaryBinding x(table, "x", static_cast<long double>(bin)),
      hx(table, "hx", static_cast<long double>(histogram.Bins[bin]));
  TTemporaryBinding count(table, "count", static_cast<long double>(histogram.Total));
  TTemporaryBinding t(table, "t", static_cast<long double>(pixelCount)), p(table, "p", planeCount);
  try {
    const auto value = static_cast<double>(EvaluateExpression(expression, &table));
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return FormatDecimals(value, 2);
  } catch (const Exception& e) {
    // An evaluation error comes back as its message text instead of propagating.
    return e.what();
  }
}

THistogram ColorPlaneHistogram(const TLinearBitmap& image, TColorPlane plane) {
  THistogram histogram;
  // A non-Bgr24 image is measured over all its bytes, whatever the plane.
  if (image.PixelFormat() != TPixelFormat::Bgr24) {
    BuildHistogram(histogram, image, kChannelAllBytes);
  } else if (plane == TColorPlane::Luminance) {
    const TPlaneTriple planes = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
    BuildHistogram(histogram, planes[0], kChannelAllBytes);
  } else {
    // The plane's value is passed straight through as the channel index.
    BuildHistogram(histogram, image, static_cast<int32_t>(plane));
  }
  return histogram;
}

void ApplyColorMapperTables(TLinearBitmap& image, TColorPlane plane, const TPlaneTables& tables) {
  const TLut& all = tables[static_cast<size_t>(TColorPlane::All)];
  const bool perChannel = plane == TColorPlane::Blue || plane == TColorPlane::Green || plane == TColorPlane::Red;
  // A coloured palette image is mapped through its palette entries, leaving the pixel indices
  // unchanged. Each palette channel gets its own table for a Blue, Green or Red plane, and the All
  // table otherwise.
  if (image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale()) {
    const std::span<TPaletteEntry> palette(image.Palette(), kPaletteEntryCount);
    for (int32_t channel = kChannelBlue; channel <= kChannelRed; ++channel)
      ApplyMapToPalette(perChannel ? tables[static_cast<size_t>(channel)] : all, palette, channel);
    return;
  }
  // Other formats, including a greyscale Indexed8 image, map every byte through the All table.
  if (image.PixelFormat() != TPixelFormat::Bgr24) return ApplyMapToBitmap(all, image, kChannelAllBytes);
  if (plane == TColorPlane::Luminance) {
    // Luminance maps only the Y plane of full-range YCbCr and merges it back with the unchanged
    // chroma planes.
    TPlaneTriple planes = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
    ApplyMapToBitmap(all, planes[0], kChannelAllBytes);
    MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), image);
    return;
  }
  if (!perChannel) return ApplyMapToBitmap(all, image, kChannelAllBytes);
  for (int32_t channel = kChannelBlue; channel <= kChannelRed; ++channel)
    ApplyMapToBitmap(tables[static_cast<size_t>(channel)], image, channel);
}

std::string ColorMapperStatisticsText(const THistogramStats& stats, std::string_view separator) {
  const auto twoDecimals = [](double value) {
    char buffer[64];
    // std::to_chars formats independently of the locale, so the decimal separator is always a
    // point; for example, 12.3 gives 12.30.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
  };
  const std::string gap(separator);
  return "Mean: " + twoDecimals(stats.Mean) + gap + "Std dev: " + twoDecimals(stats.Deviation) + gap +
         "Min: " + IntToStr(stats.Min) + gap + "Max: " + IntToStr(stats.Max);
}

std::vector<TControlPoint> ParseControlPoints(std::string_view text) {
  std::vector<TControlPoint> points;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsPointSeparator(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !IsPointSeparator(text[end])) ++end;
    if (end == i) break;
    const std::vector<std::string_view> pair = SplitOn(text.substr(i, end - i), ',');
    int64_t x = 0, y = 0;
    // Each token must be exactly two integers joined by a comma, both within -1000..1000, and one
    // bad token rejects the whole text. For example, 0,0; 128,140 255,255 yields three points.
    if (pair.size() != 2 || !TryStrToInt(pair[0], x) || !TryStrToInt(pair[1], y) || x < -1000 || x > 1000 ||
        y < -1000 || y > 1000)
      throw EConvertError("Invalid control points: " + std::string(text));
    points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    i = end;
  }
  // Empty or separator-only text throws as well, so a returned list always holds at least one
  // point.
  if (points.empty()) throw EConvertError("Invalid control points: " + std::string(text));
  return points;
}

}  // namespace pixtrel

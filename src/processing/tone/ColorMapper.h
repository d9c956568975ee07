#pragma once
// The colour mapper without its window: the tables of its presets, the expression preset, and
// applying the per-plane tables to an image (blue, green, red, every byte, or the luminance).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/Histogram.h"
#include "image/LinearBitmap.h"
#include "processing/tone/CurveMap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

enum class TColorMapperPreset : int32_t {
  Exposure = 0,               // black, white, gamma
  BrightnessContrast = 1,     // brightness, contrast
  Threshold = 2,              // threshold
  HistogramEqualization = 3,  // quantization levels
  Quantizer = 4,              // quantization levels
  ZeroPoint = 5,              // zero point
  DefineCurve = 6,            // control points
  Expression = 7,             // map function T(x)
};
constexpr int32_t kColorMapperPresetCount = 8;

// The planes the tables work on; the luminance mode maps the Y of full-range YCbCr with the
// "all" table.
enum class TColorPlane : int32_t { Blue = 0, Green = 1, Red = 2, All = 3, Luminance = 4 };

// The preset's parameters as the dialog holds them.
struct TColorMapperSettings {
  TColorMapperPreset Preset = TColorMapperPreset::Exposure;
  std::array<double, 3> Values{0, 255, 1};  // the preset's value edits, in order
  std::vector<TControlPoint> Points;        // DefineCurve
  std::string Expression;                   // Expression
  bool ColorRange01 = true;                 // "Color range [0;1]"
};

// The default settings of a preset (its parameters' defaults, the curve's five points, the
// equalising expression).
TColorMapperSettings DefaultColorMapperSettings(TColorMapperPreset preset);

// The table a preset gives for a plane with Histogram. PixelCount ("t") and PlaneCount ("p")
// are seen by the expression preset.
TLut ColorMapperTable(const TColorMapperSettings& settings, const THistogram& histogram, int64_t pixelCount,
                      int32_t planeCount);

// Evaluates Expression for x = 0..255 in a private symbol table with the symbols x (x / 255
// with ColorRange01), hx (the count of level x), count (the histogram total), t and p. The
// value (times 255 with ColorRange01) gives the entry: 0 when it is not >= 0 (NaN included),
// 255 above 255, else rounded. A level whose evaluation fails gets 0.
TLut ExpressionMap(std::string_view expression, const THistogram& histogram, bool colorRange01, int64_t pixelCount,
                   int32_t planeCount);

// The "Pixel count:" label's text for Level: Expression evaluated with x (the level), hx (the
// count of that level), count (the histogram total), t and p, shown with up to two decimals.
// An evaluation error shows its message; a value that is not finite shows "NaN", "INF" or "-INF".
std::string PixelCountText(std::string_view expression, const THistogram& histogram, int32_t level, int64_t pixelCount,
                           int32_t planeCount);

// The histogram a plane's table is made for: that channel of a 24-bit image, every byte of it
// ("All"), the Y of full-range YCbCr ("Luminance"), or every byte of an 8-bit image.
THistogram ColorPlaneHistogram(const TLinearBitmap& image, TColorPlane plane);

// Tables per plane: blue, green, red, all.
using TPlaneTables = std::array<TLut, 4>;

// Applies the tables in place: All maps every byte with the "all" table, Blue/Green/Red map
// each channel of a 24-bit image with its own table, Luminance maps Y. 8-bit grey images use
// the "all" table on their bytes; palette images change only their palette (each component
// through its channel's table, or the "all" table).
void ApplyColorMapperTables(TLinearBitmap& image, TColorPlane plane, const TPlaneTables& tables);

// The statistics line under the mapper's histogram, "Mean: %.2f  Std dev: %.2f  Min: %d  Max: %d"
// (decimal point ".", whatever the process locale). Separator goes between the four items (the
// colour balance dialog puts each on its own line).
std::string ColorMapperStatisticsText(const THistogramStats& stats, std::string_view separator = "  ");

// Control points from text such as "0,0 63,63 255,255" (pairs separated by blanks or ";").
// Raises EConvertError "Invalid control points: TEXT" for anything else or no points.
std::vector<TControlPoint> ParseControlPoints(std::string_view text);

}  // namespace pixtrel

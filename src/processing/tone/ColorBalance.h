#pragma once
// Colour balance and curves without its window: three tables, one per plane of a colour model,
// made by one of sixteen preset families, and applied by splitting the image into the model's
// planes, mapping them and merging them back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Histogram.h"
#include "image/LinearBitmap.h"
#include "image/PixelRect.h"
#include "processing/tone/CurveMap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

enum class TBalanceModel : int32_t { RGB = 0, CMY = 1, YCbCr = 2, YIQ = 3, Lab = 4, HSI = 5 };

enum class TBalancePreset : int32_t {
  Exposure = 0,
  BrightnessContrast = 1,
  Shadow = 2,
  Midtone = 3,
  Highlight = 4,
  Scale = 5,
  WBMin = 6,
  Add = 7,
  Threshold = 8,
  Gamma = 9,
  Keep = 10,
  Replace = 11,
  HistogramEqualization = 12,
  Quantizer = 13,
  UserDefined = 14,
  Expression = 15,
};

// Whether a model offers a preset (RGB, CMY, YIQ and Lab: 0..8 and 12..15; YCbCr: 0..5, 7, 8,
// 9, 12..15; HSI: 0..5, 7, 10, 11, 12..15).
bool ModelOffersPreset(TBalanceModel model, TBalancePreset preset);
// The channels (bits 0..2 for planes 1..3) a model leaves switchable: all three for RGB and
// CMY, the first for YCbCr, YIQ and Lab, the third (intensity) for HSI.
uint32_t ModelChannels(TBalanceModel model);

using TBalanceTables = std::array<TLut, 3>;
using TPlaneHistograms = std::array<THistogram, 3>;

struct TColorBalanceSettings {
  TBalanceModel Model = TBalanceModel::RGB;
  TBalancePreset Preset = TBalancePreset::Exposure;
  std::array<double, 3> Rows{0, 255, 1};
  uint32_t Channels = 7;                                  // checked channels, bits 0..2
  std::vector<TControlPoint> Points{{0, 0}, {255, 255}};  // UserDefined, for every checked channel
  std::string Expression = "abs(x-0.499)*2";
  bool ColorRange01 = true;
};

// The three tables of the settings. Presets 0, 1, 14 and 15 change only the checked channels
// (the others keep the identity); the per-channel presets use one row per plane. Histograms are
// those of the original planes (equalisation and the formula's "hx" and "count"); PixelCount is
// the formula's "t".
TBalanceTables ColorBalanceTables(const TColorBalanceSettings& settings, const TPlaneHistograms& histograms,
                                  int64_t pixelCount);

// The model's three planes of a Bgr24 image.
std::array<TLinearBitmap, 3> SplitBalancePlanes(const TLinearBitmap& image, TBalanceModel model);
// Tables applied to Planes and merged into Target (Bgr24 of the planes' size). For the presets
// Keep and Replace each pixel is then blended with Original by how close its chroma is to
// KeepColor's (full-range YCbCr).
void MergeBalancePlanes(const std::array<TLinearBitmap, 3>& planes, TBalanceModel model, const TBalanceTables& tables,
                        TLinearBitmap& target);
void BlendByChroma(const TLinearBitmap& original, TColor keepColor, bool keep, TLinearBitmap& target);

// The whole operation on a Bgr24 image, in place.
void ColorBalance(TLinearBitmap& image, const TColorBalanceSettings& settings, TColor keepColor);

// RGB and CMY tables go straight onto the channels; the other models split into planes.
bool BalancesChannelsDirectly(TBalanceModel model);
// The histograms of the split planes that the tables are made for.
TPlaneHistograms BalancePlaneHistograms(const std::array<TLinearBitmap, 3>& planes);
// The operation's result for a model that splits, from Original's planes (SplitBalancePlanes)
// and their histograms, into Result: tables, merge, and the Keep/Replace blend with Original.
// ColorBalance runs exactly this after splitting, so a caller that keeps the planes gets the
// same bytes without splitting again.
void BalanceFromPlanes(const TLinearBitmap& original, const std::array<TLinearBitmap, 3>& planes,
                       const TPlaneHistograms& histograms, const TColorBalanceSettings& settings, TColor keepColor,
                       TLinearBitmap& result);

// "Mid scale": rows rescaled around 0 so that the weighted gain (2 g_1 + 3 g_2 + g_3) / 6 of the
// gains g_i = row_i + 255 becomes 255 (the image keeps its brightness); unchanged when that
// weighted gain is not positive.
std::array<double, 3> MidScaleRows(const std::array<double, 3>& rows);

// "Adjust white balance": the three rows of the Scale preset that make the rectangle's mean
// colour neutral, gain (row + 255) / 255 = L / m for each channel mean m (at least 0.1) and
// L = (2 m_red + 3 m_green + m_blue) / 6. Rows are red, green, blue; they may exceed the
// dialog's edit range (a channel whose mean is far below L needs a gain above 2).
std::array<double, 3> WhiteBalanceRows(const TLinearBitmap& image, const TPixelRect& rect);

}  // namespace pixtrel

/*
 * Picks an analysis rectangle, measures clip levels and a best gamma on its histograms, and
 * rewrites the whole bitmap in place with them. AutoColorCorrection checks the pixel format, takes
 * the rectangle from AnalysisRect and dispatches: Indexed8 always goes to CorrectEightBit, and
 * Bgr24 goes to the routine of the mode. Each routine first builds a levels table from the
 * histogram's clip points, which also remaps that histogram, so BestGamma measures the levelled
 * data. The gamma then goes either into the same table or, in the colour modes, into unrounded
 * curves that GammaAndSaturation applies together with a saturation boost.
 */
#include "processing/tone/AutoColorCorrection.h"

#include <array>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/Histogram.h"
#include "processing/color/ColorPlanes.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ToneAnalysis.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

namespace {

using TChannelCurves = std::array<std::array<double, 256>, 3>;

// v -> 255 (v/255)^(1/gamma), unrounded.
std::array<double, 256> GammaCurve(double gamma) {
  std::array<double, 256> curve{};
  // Example: gamma 2 maps 64 to 255 * sqrt(64/255), about 127.75, and gamma 1 is the identity. The
  // values stay doubles, so rounding happens only once, after saturation.
  for (size_t v = 0; v < 256; ++v) curve[v] = 255.0 * std::pow(static_cast<double>(v) / 255.0, 1.0 / gamma);
  return curve;
}

// Each channel through its gamma curve, then pushed away from the pixel's grey
// (2R' + 3G' + B') / 6 by Saturation.
void GammaAndSaturation(TLinearBitmap& bitmap, const TChannelCurves& curves, double saturation) {
  ParallelFor(
      0, bitmap.Height() - 1,
      [&](int32_t y) {
        uint8_t* pixel = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x, pixel += 3) {
          const double blue = curves[0][pixel[0]], green = curves[1][pixel[1]], red = curves[2][pixel[2]];
          // Saturation 1 leaves each channel at its curve value, and above 1 each channel moves
          // further from this weighted grey. For example, grey 100, red 120 and saturation 1.2
          // give red 124.
          const double gray = (2 * red + 3 * green + blue) / 6;
          pixel[0] = ClampByte(gray + saturation * (blue - gray));
          pixel[1] = ClampByte(gray + saturation * (green - gray));
          pixel[2] = ClampByte(gray + saturation * (red - gray));
        }
      },
      16);
}

// Levels from the clip points of Histogram, which is remapped through them.
TLut ClipLevelsMap(THistogram& histogram) {
  const TClipLevels levels = ClipLevels(histogram, ClipCount(histogram));
  TLut lut;
  LevelsMap(lut, levels.Black, levels.White);
  RemapHistogram(histogram, lut);
  return lut;
}

void CorrectEightBit(TLinearBitmap& bitmap, const TPixelRect& rect) {
  THistogram histogram;
  HistogramOfRect(histogram, bitmap, rect, kChannelAllBytes);
  // ClipLevelsMap has remapped the histogram, so BestGamma sees the levelled image. Composing both
  // tables lets a single pass over the bytes do levels and gamma.
  TLut lut = ClipLevelsMap(histogram);
  TLut gamma;
  GammaMap(gamma, BestGamma(histogram));
  ComposeMap(lut, gamma);
  ApplyMapToBitmap(lut, bitmap, kChannelAllBytes);
}

void CorrectSplitPlanes(TLinearBitmap& bitmap, const TPixelRect& rect) {
  std::array<double, 3> gammas{};
  for (int32_t channel = kChannelBlue; channel <= kChannelRed; ++channel) {
    THistogram histogram;
    HistogramOfRect(histogram, bitmap, rect, channel);
    // Levels are written into each channel at once. The channel's gamma, measured on its remapped
    // histogram, is held back for the combined curve pass.
    ApplyMapToBitmap(ClipLevelsMap(histogram), bitmap, channel);
    gammas[static_cast<size_t>(channel)] = BestGamma(histogram);
  }
  const double mean = (gammas[0] + gammas[1] + gammas[2]) / 3;
  // Saturation grows with the mean gamma: a mean of 1.5 gives 1.5^(1/1.5), about 1.31. A mean
  // below 1 keeps saturation at 1.
  const double saturation = mean >= 1 ? std::pow(mean, 1 / mean) : 1;
  GammaAndSaturation(bitmap, {GammaCurve(gammas[0]), GammaCurve(gammas[1]), GammaCurve(gammas[2])}, saturation);
}

void CorrectSaturation(TLinearBitmap& bitmap, const TPixelRect& rect) {
  THistogram histogram;
  HistogramOfRect(histogram, bitmap, rect, kChannelAllBytes);
  const TClipLevels levels = ClipLevels(histogram, ClipCount(histogram));
  // The levels table is applied only when the clip points differ from 0 and 255. Otherwise the
  // histogram stays unremapped and BestGamma reads it as measured.
  if (levels.Black != 0 || levels.White != 255) ApplyMapToBitmap(ClipLevelsMap(histogram), bitmap, kChannelAllBytes);
  const double gamma = BestGamma(histogram);
  // This boost is milder than in the split-plane mode: gamma 2 gives 2^0.25, about 1.19.
  const double saturation = gamma >= 1 ? std::pow(gamma, 0.5 / gamma) : 1;
  const std::array<double, 256> curve = GammaCurve(gamma);
  GammaAndSaturation(bitmap, {curve, curve, curve}, saturation);
}

void CorrectLuminance(TLinearBitmap& bitmap, const TPixelRect& rect) {
  // Only the luminance plane is corrected; the two chroma planes go back unchanged through the
  // inverse matrix.
  TPlaneTriple planes = SplitPlanesWithMatrix(bitmap, YCbCrFullMatrix);
  CorrectEightBit(planes[0], rect);
  MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), bitmap);
}

}  // namespace

bool SelectionTooSmallForAnalysis(const TPixelRect& selection, int32_t width, int32_t height) {
  const TPixelRect clipped = ClipRect(selection, width, height);
  // Example: a selection only 2 pixels wide after clipping counts as too small, because
  // kMinAnalysisSide is 3.
  return clipped.IsEmpty() || clipped.Width() < kMinAnalysisSide || clipped.Height() < kMinAnalysisSide;
}

TPixelRect AnalysisRect(const TPixelRect* selection, int32_t width, int32_t height) {
  if (selection == nullptr || SelectionTooSmallForAnalysis(*selection, width, height))
    return WholeImageRect(width, height);
  return ClipRect(*selection, width, height);
}

void AutoColorCorrection(TLinearBitmap& bitmap, const TPixelRect* selection, TAutoColorMode mode) {
  const TPixelFormat format = bitmap.PixelFormat();
  // The format is checked before the empty-image test, so an unsupported format raises even when
  // there is no image.
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  if (!bitmap.HasImage()) return;
  const TPixelRect rect = AnalysisRect(selection, bitmap.Width(), bitmap.Height());
  if (format == TPixelFormat::Indexed8) return CorrectEightBit(bitmap, rect);
  switch (mode) {
    case TAutoColorMode::Saturation: return CorrectSaturation(bitmap, rect);
    case TAutoColorMode::SplitPlanes: return CorrectSplitPlanes(bitmap, rect);
    case TAutoColorMode::Luminance: return CorrectLuminance(bitmap, rect);
  }
  // Reached only for a mode value outside the three listed cases.
  throw Exception("Invalid color correction mode");
}

}  // namespace pixtrel

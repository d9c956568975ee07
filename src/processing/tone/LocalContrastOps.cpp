/*
 * Float-map operations for the local contrast filter. They stretch a plane against a low and a
 * high envelope, either linearly or with a per-pixel gamma, or divide it by a smoothed brightness.
 * Others widen envelopes that lie too close together, blend the luminance and per-channel results
 * into a 24-bit bitmap, or build envelopes from the clip levels of a top and a bottom band. The
 * mapping functions check that their inputs share one size and size their output to match, so an
 * output may also be one of the inputs.
 */
#include "processing/tone/LocalContrastOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/Histogram.h"
#include "image/PixelRect.h"

namespace pixtrel {

namespace {

// The exponent -ln 2 / ln c takes c to 0.5, since c^(-ln 2 / ln c) = e^(-ln 2).
constexpr double kMinusLn2 = -0.69314718056;
// Keeps the division of ReduceShadows away from zero.
constexpr float kShadowOffset = 0.1F;

void RequireSameSize(const TFloatMap32& a, const TFloatMap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) RaiseInvalidBitmapSize();
}

int64_t ElementCount(const TFloatMap32& map) { return int64_t{map.Width()} * map.Height(); }

// Out takes In's size unless it is In itself.
void SizeLike(TFloatMap32& out, const TFloatMap32& in) {
  if (&out != &in && (out.Width() != in.Width() || out.Height() != in.Height())) out.SetSize(in.Width(), in.Height());
}

// The exponent that takes c to one half, within the limits; c = 1 has none (ln c = 0).
double LocalGamma(float c, const TGammaLimits& limits) {
  // c = 1 takes the upper limit instead of dividing by ln 1 = 0.
  if (c == 1.0F) return limits.High;
  // Example: c = 0.25 gives -0.693 / -1.386 = 0.5, and 0.25^0.5 = 0.5.
  return std::clamp(kMinusLn2 / std::log(static_cast<double>(c)), limits.Low, limits.High);
}

void FillRow(TFloatMap32& map, int32_t y, float value) {
  float* row = map.RowAt(y);
  std::fill(row, row + map.Width(), value);
}

}  // namespace

void NormalizeToEnvelopes(const TFloatMap32& in, const TFloatMap32& low, const TFloatMap32& high, TFloatMap32& out) {
  RequireSameSize(in, low);
  RequireSameSize(in, high);
  SizeLike(out, in);
  const float* source = in.Elements();
  const float* dark = low.Elements();
  const float* bright = high.Elements();
  float* dest = out.Elements();
  const int64_t count = ElementCount(in);
  for (int64_t i = 0; i < count; ++i) {
    const float d = bright[i] - dark[i];
    // Where the envelopes meet or cross, the input passes through; otherwise dark maps to 0 and
    // bright to 255, e.g. 100 between 50 and 150 gives 127.5.
    dest[i] = d > 0 ? (source[i] - dark[i]) / d * 255.0F : source[i];
  }
}

TGammaLimits GammaLimitsFromEdits(int lowEdit, int highEdit) {
  // Edits of 0 give both limits 1, since ln(127.5 / 255) = -ln 2; a low edit of 100 gives about
  // 0.31, and a high edit of 100 gives about 6.07.
  return {kMinusLn2 / std::log((127.5 - lowEdit) / 255.0), kMinusLn2 / std::log((highEdit + 127.5) / 255.0)};
}

void GammaNormalize(const TFloatMap32& in, const TFloatMap32& low, const TFloatMap32& high,
                    const TFloatMap32& illumination, const TGammaLimits& limits, TFloatMap32& out) {
  RequireSameSize(in, low);
  RequireSameSize(in, high);
  RequireSameSize(in, illumination);
  SizeLike(out, in);
  const float* source = in.Elements();
  const float* dark = low.Elements();
  const float* bright = high.Elements();
  const float* light = illumination.Elements();
  float* dest = out.Elements();
  const int64_t count = ElementCount(in);
  for (int64_t i = 0; i < count; ++i) {
    const float d = bright[i] - dark[i];
    float b = 0;
    float c = 0;
    // Without an envelope range, plain 0..255 scaling to 0..1 is used.
    if (d > 0) {
      b = (source[i] - dark[i]) / d;
      c = (light[i] - dark[i]) / d;
    } else {
      b = source[i] / 255.0F;
      c = light[i] / 255.0F;
    }
    // Only values strictly inside 0..1 are bent, and only where the brightness lies above the low
    // envelope, so 0, 1 and values outside the envelopes stay linear; e.g. c = 0.25 gives gamma
    // 0.5, which takes b = 0.09 to 0.3, or 76.5.
    if (c > 0 && b > 0 && b < 1) b = static_cast<float>(std::pow(static_cast<double>(b), LocalGamma(c, limits)));
    dest[i] = 255.0F * b;
  }
}

void ReduceShadows(const TFloatMap32& in, const TFloatMap32& illumination, float meanBrightness, double contrast,
                   TFloatMap32& out) {
  RequireSameSize(in, illumination);
  SizeLike(out, in);
  // With light equal to the mean and contrast 100, a * s / (light + 0.1) gives s back, so pixels
  // as bright as the mean keep their value; contrast 200 doubles them.
  const auto a = static_cast<float>(contrast / 100.0 * (meanBrightness + kShadowOffset));
  const float* source = in.Elements();
  const float* light = illumination.Elements();
  float* dest = out.Elements();
  const int64_t count = ElementCount(in);
  // The max keeps the divisor at least 0.1, even where the smoothed brightness is negative.
  for (int64_t i = 0; i < count; ++i) dest[i] = a * source[i] / std::max(light[i] + kShadowOffset, kShadowOffset);
}

void EnforceMinimumRange(TFloatMap32& low, TFloatMap32& high, float range) {
  RequireSameSize(low, high);
  if (!(range > 0)) return;
  float* dark = low.Elements();
  float* bright = high.Elements();
  const int64_t count = ElementCount(low);
  for (int64_t i = 0; i < count; ++i) {
    const float d = bright[i] - dark[i];
    if (d >= range) continue;
    // d < range <= 255 here, so d - 255 is negative and never zero.
    dark[i] = dark[i] + dark[i] * (range - d) / (d - 255.0F);
    bright[i] = dark[i] + range;
  }
}

void BlendSaturation(const std::array<const TFloatMap32*, 3>& luminance,
                     const std::array<const TFloatMap32*, 3>& channels, TLinearBitmap& bitmap, double s) {
  const TFloatMap32& first = *luminance[0];
  for (size_t k = 0; k < 3; ++k) {
    RequireSameSize(first, *luminance[k]);
    RequireSameSize(first, *channels[k]);
  }
  // The target is always reallocated as Bgr24 at the maps' size.
  bitmap.Allocate(first.Width(), first.Height(), TPixelFormat::Bgr24);
  // s = 0 keeps only the luminance result and s = 1 only the per-channel results.
  const auto keep = static_cast<float>(1.0 - s);
  const auto take = static_cast<float>(s);
  // This is all a change of the saturation costs, so rows run in parallel.
  ParallelFor(0, first.Height() - 1, [&](int32_t y) {
    uint8_t* pixel = bitmap.Row(y);
    for (int32_t x = 0; x < first.Width(); ++x, pixel += 3) {
      // Planes are red, green, blue; the pixel's bytes are blue, green, red.
      for (size_t k = 0; k < 3; ++k) {
        const float value = keep * luminance[k]->RowAt(y)[x] + take * channels[k]->RowAt(y)[x];
        pixel[2 - k] = ClampByte(static_cast<double>(value));
      }
    }
  });
}

void AutoGradientLevels(const TLinearBitmap& bitmap, TFloatMap32& low, TFloatMap32& high, double strength,
                        double bandPercent) {
  const int32_t width = bitmap.Width();
  const int32_t height = bitmap.Height();
  low.SetSize(width, height);
  high.SetSize(width, height);
  if (width <= 0 || height <= 0) return;
  // Example: 101 rows at 10 per cent give band 10, so the top band covers rows 0..10, which is
  // band + 1 rows.
  const int32_t band =
      std::clamp(static_cast<int32_t>(RoundHalfEven((height - 1) * bandPercent / 100.0)), 0, height - 1);
  // Integer division, so images with a Size below 10000 pass a clip count of 0.
  const double clipCount = static_cast<double>(bitmap.Size() / 10000);
  THistogram histogram;
  HistogramOfRect(histogram, bitmap, {0, 0, width - 1, band}, kChannelAllBytes);
  const TClipLevels top = ClipLevels(histogram, clipCount);
  HistogramOfRect(histogram, bitmap, {0, height - 1 - band, width - 1, height - 1}, kChannelAllBytes);
  const TClipLevels bottom = ClipLevels(histogram, clipCount);

  const auto slope = static_cast<float>(strength / 100.0);
  for (int32_t y = 0; y < height; ++y) {
    // One row has no position between the bands: both count half.
    const float position = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.5F;
    // Strength 100 runs t from 0 at the top row to 1 at the bottom row; 200 reaches the band
    // levels at a quarter and at three quarters of the height and holds them beyond; 50 spans only
    // 0.25..0.75.
    const float t = std::clamp((position - 0.5F) * slope + 0.5F, 0.0F, 1.0F);
    FillRow(low, y, (1 - t) * static_cast<float>(top.Black) + t * static_cast<float>(bottom.Black));
    FillRow(high, y, (1 - t) * static_cast<float>(top.White) + t * static_cast<float>(bottom.White));
  }
}

}  // namespace pixtrel

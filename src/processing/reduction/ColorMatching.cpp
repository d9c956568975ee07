/*
 * Measures the mean colour of a rectangle and re-maps an image's channels so that one colour lands
 * on another. MatchColors splits a Bgr24 image into three byte planes of the chosen model. It
 * passes each plane through a 256-entry table built from the source and target colours' values in
 * that model, then merges the planes back into Result. MeanColor supplies the two colours, and
 * MaintainLight can first move the target to the source's lightness.
 */
#include "processing/reduction/ColorMatching.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Exceptions.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/HSI.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

namespace {

// Channel values in the order of a model's planes.
using TTriple = std::array<int32_t, 3>;

// Red first, so index 0 pairs with plane 0 in the RGB case.
TTriple RgbOf(TColor color) { return {RedOf(color), GreenOf(color), BlueOf(color)}; }

// The table that takes Source to Target: an offset, or the gamma whose curve passes through
// (Source, Target); where the logarithms give no finite positive gamma, the identity.
TLut MatchMap(int32_t source, int32_t target, bool gammaMapping) {
  TLut lut;
  if (!gammaMapping) {
    OffsetMap(lut, target - source);
    return lut;
  }
  // Example: Source 64 and Target 128 give log(0.251) / log(0.502), about 2.0. Source 0 makes the
  // quotient infinite or NaN, Source = Target = 255 gives 0 / 0, and Target 0 with a positive
  // Source gives -0; all of these fall to the identity.
  const double gamma = std::log(source / 255.0) / std::log(target / 255.0);
  if (std::isfinite(gamma) && gamma > 0)
    GammaMap(lut, gamma);
  else
    IdentityMap(lut);
  return lut;
}

// Planes p1..p3 of the model, each through its table, merged back.
void MapPlanes(TPlaneTriple& planes, const std::array<TLut, 3>& luts) {
  for (int32_t i = 0; i < 3; ++i) ApplyMapToBitmap(luts[i], planes[i], kChannelAllBytes);
}

TLut HueTurn(int32_t turn) {
  TLut lut;
  // Adding 256 before the second modulo wraps negative turns, because % keeps the sign of the
  // dividend: with turn -10, entry 3 becomes -7 and then 249.
  for (int32_t i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(((i + turn) % 256 + 256) % 256);
  return lut;
}

}  // namespace

TColor MeanColor(const TLinearBitmap& bitmap, const TPixelRect& rect) {
  RequireBgr24(bitmap);
  const TPixelRect clip = ClipRect(rect, bitmap.Width(), bitmap.Height());
  // Nothing to average, so this returns colour value 0 instead of dividing by zero.
  if (clip.IsEmpty()) return 0;
  std::array<double, 3> sum{};  // blue, green, red
  for (int32_t y = clip.Top; y <= clip.Bottom; ++y) {
    const uint8_t* bgr = bitmap.Row(y) + 3 * clip.Left;
    for (int32_t x = clip.Left; x <= clip.Right; ++x, bgr += 3)
      for (int32_t c = 0; c < 3; ++c) sum[c] += bgr[c];
  }
  // The count is formed in double so a large rectangle neither overflows nor truncates the
  // divisor.
  const double count = static_cast<double>(clip.Width()) * clip.Height();
  // Rounded to the nearest byte under the current rounding mode, which by default sends halves to
  // even.
  auto mean = [&](int32_t c) { return static_cast<uint8_t>(std::nearbyint(sum[c] / count)); };
  return MakeColor(mean(2), mean(1), mean(0));
}

TColor MaintainLight(TColor source, TColor target) {
  const TTriple s = RgbOf(source), t = RgbOf(target);
  // The weights 2, 3, 1 add up to 6, so the grey difference divided by 6 is one shift for all
  // channels. Example: a source of (40, 40, 40) has grey 240 and a target of (100, 100, 100) has
  // 600; 363 / 6 = 60, giving (40, 40, 40).
  const int32_t difference = (2 * t[0] + 3 * t[1] + t[2]) - (2 * s[0] + 3 * s[1] + s[2]) + 3;
  // div rounds toward zero
  const int32_t lower = difference / 6;
  auto channel = [&](int32_t v) { return static_cast<uint8_t>(std::clamp(v - lower, 0, 255)); };
  return MakeColor(channel(t[0]), channel(t[1]), channel(t[2]));
}

void MatchColors(const TLinearBitmap& original, TLinearBitmap& result, TColor source, TColor target, TMatchModel model,
                 bool gammaMapping) {
  RequireBgr24(original);
  TPlaneTriple planes;
  switch (model) {
    case TMatchModel::Rgb: {
      const TTriple s = RgbOf(source), t = RgbOf(target);
      planes = SplitPlanes(original);  // red, green, blue
      // Each table depends only on that channel's source and target values; the other channels do
      // not enter it.
      MapPlanes(planes, {MatchMap(s[0], t[0], gammaMapping), MatchMap(s[1], t[1], gammaMapping),
                         MatchMap(s[2], t[2], gammaMapping)});
      MergeRGB(planes[0], planes[1], planes[2], result);
      return;
    }
    case TMatchModel::YCbCr: {
      const TColorTriple s = TransformToBytes(YCbCrFullMatrix, RedOf(source), GreenOf(source), BlueOf(source));
      const TColorTriple t = TransformToBytes(YCbCrFullMatrix, RedOf(target), GreenOf(target), BlueOf(target));
      planes = SplitPlanesWithMatrix(original, YCbCrFullMatrix);
      TLut identity;
      IdentityMap(identity);
      // Plane 0 is Y and passes unchanged. Cb and Cr always get offsets, whatever GammaMapping
      // says.
      MapPlanes(planes, {identity, MatchMap(s[1], t[1], false), MatchMap(s[2], t[2], false)});
      MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), result);
      return;
    }
    case TMatchModel::Hsi: {
      const TColorTriple s = RGBToHSI(RedOf(source), GreenOf(source), BlueOf(source));
      const TColorTriple t = RGBToHSI(RedOf(target), GreenOf(target), BlueOf(target));
      SplitWithFunction(original, planes[0], planes[1], RGBToHSI, planes[2]);
      // Planes 0, 1, 2 are indexed like S and T. Hue gets a wrapping turn instead of a MatchMap
      // table, and only intensity honours GammaMapping.
      MapPlanes(planes, {HueTurn(t[0] - s[0]), MatchMap(s[1], t[1], false), MatchMap(s[2], t[2], gammaMapping)});
      MergeWithFunction(planes[0], planes[1], planes[2], HSIToRGB, result);
      return;
    }
  }
  // Reached only for a Model value outside the three enumerators, since every case returns.
  throw Exception("Invalid colour model");
}

}  // namespace pixtrel

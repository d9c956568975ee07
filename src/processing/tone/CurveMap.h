#pragma once
// Tables drawn through control points: the user's curves and the brightness/contrast curve.
#include <array>
#include <cstdint>
#include <span>

#include "processing/tone/ToneMaps.h"

namespace pixtrel {

struct TControlPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TControlPoint&, const TControlPoint&) = default;
};

// A smooth curve through Points (sorted by x): x and y are interpolated separately over the
// point index by the Lagrange polynomial through up to four neighbouring points (cubic; with
// three points quadratic, with two a straight line), each segment sampled at 384 steps. Every
// sample whose rounded x lies in 0..255 sets that entry to its rounded, clamped y; then the
// first and the last point are written exactly. One point writes one entry. Entries no sample
// reaches keep their value, so callers start from a table of their choice.
void CurveMap(TLut& lut, std::span<const TControlPoint> points);

// The five control points of the brightness/contrast curve, Brightness and Contrast in
// -127..127 (also drawn as the curve's markers).
std::array<TControlPoint, 5> BrightnessContrastPoints(int32_t brightness, int32_t contrast);
// The identity, then CurveMap through BrightnessContrastPoints.
void BrightnessContrastMap(TLut& lut, int32_t brightness, int32_t contrast);

}  // namespace pixtrel

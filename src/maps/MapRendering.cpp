// Rendering maps into 8-bit and 16-bit bitmaps for display and export.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/GrayBitmapOutput.h"
#include "maps/LinearRendering.h"

namespace pixtrel {

namespace {

// Above Limit gives Limit, anything not >= 0 (NaN included) gives 0, else halves-to-even.
double ClampRound(double value, double limit) {
  // Limit wins for values above it, including +infinity, so ToBitmap's 255 and 65535 caps come
  // from here.
  if (value > limit) return limit;
  if (!(value >= 0.0)) return 0.0;
  // Ties go to the even neighbour: 127.5 gives 128 and 126.5 gives 126.
  return RoundHalfEven(value);
}

}  // namespace

// An empty map releases Bitmap. Otherwise Bitmap is sized to the map: Gray16 for kRenderLinear16,
// an 8-bit gray bitmap for every other mode.
void TFloatMap::ToBitmap(TLinearBitmap& bitmap, int32_t mode, double max, double min) const {
  if (Empty()) {
    bitmap.Release();
    return;
  }
  const bool sixteenBits = mode == kRenderLinear16;
  if (sixteenBits) {
    bitmap.Allocate(Width(), Height(), TPixelFormat::Gray16);
  } else {
    AllocateGrayBitmap(bitmap, Width(), Height());
  }
  // Min above Max means "no range given", and MinMax replaces both.
  if (min > max) MinMax(min, max);
  const TLinearScale scale(min, max);
  // With AllZero every row is zero-filled, two bytes per pixel for 16 bits and one otherwise.
  if (scale.AllZero) {
    for (int32_t y = 0; y < Height(); ++y)
      std::memset(bitmap.Row(y), 0, static_cast<size_t>(Width()) * (sixteenBits ? 2 : 1));
    return;
  }
  if (mode == kRenderLinear) {
    for (int32_t y = 0; y < Height(); ++y) RenderLinearRow(RowAt(y), Width(), scale, bitmap.Row(y), 1);
    return;
  }
  // From here the scale's own Min and Range are used, not the arguments.
  min = scale.Min;
  const double range = scale.Range;
  for (int32_t y = 0; y < Height(); ++y) {
    const double* values = RowAt(y);
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < Width(); ++x) {
      if (sixteenBits) {
        // Example: Min 0, Range 10 and value 5 give 5 * 65535 / 10 = 32767.5, which rounds
        // half-even to 32768. The memcpy stores the level in host byte order without needing an
        // aligned 16-bit access.
        const auto level = static_cast<uint16_t>(ClampRound((values[x] - min) * 65535 / range, 65535));
        std::memcpy(row + 2 * x, &level, 2);
        continue;
      }
      const double c = (values[x] - min) / range;
      double level = c * 255;
      // Square root lifts dark values: c = 0.25 gives sqrt 0.5 * 255 = 127.5, which becomes 128.
      // Modes other than square root fall through to c * 255.
      if (mode == kRenderSquareRoot) level = c > 0 ? std::sqrt(c) * 255 : 0;
      row[x] = static_cast<uint8_t>(ClampRound(level, 255));
    }
  }
}

// Max below Min (or a NaN bound), or the 16-bit scale, goes through a float map of the chosen
// Part. The float map's ToBitmap then takes the range itself, and Scale is passed on as its mode.
void TComplexMap::ToBitmap(TLinearBitmap& bitmap, int32_t part, double max, double min, int32_t scale) const {
  if (!(max >= min) || scale == kScaleLinear16) {
    TFloatMap values;
    values.FromComplex(*this, part);
    values.ToBitmap(bitmap, scale, max, min);
    return;
  }
  if (Empty()) {
    bitmap.Release();
    return;
  }
  // The result is an Indexed8 bitmap, unlike the gray bitmap the float path gives.
  bitmap.Allocate(Width(), Height(), TPixelFormat::Indexed8);  // the caller sets the palette
  double range = max - min;
  // Equal bounds use a range of 1, so values at Min give 0 instead of dividing by zero.
  if (range == 0) range = 1;
  for (int32_t y = 0; y < Height(); ++y) {
    const TComplex* values = RowAt(y);
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < Width(); ++x) {
      const double c = (ComplexPart(values[x], part) - min) / range;
      double level;
      switch (scale) {
        case kScaleSquareRoot: level = c > 0 ? std::sqrt(c) * 255 : 0; break;
        case kScaleLogarithmic: level = c > 0 ? 255 * std::log10(c) : 0; break;
        default: level = c * 255; break;
      }
      // Values past Max clip to 255 and values below Min clip to 0.
      row[x] = static_cast<uint8_t>(ClampRound(level, 255));
    }
  }
}

}  // namespace pixtrel

#pragma once
// The linear rendering of map values into bytes (TFloatMap::ToBitmap's linear mode), a row at a
// time and four values a step, for the map windows and for the filters that render into images.
#include <cstddef>
#include <cstdint>

namespace pixtrel {

// The scale over Min ... Max: a range too small to divide by becomes 1 wide below Max, and an
// infinite Max renders everything as 0.
struct TLinearScale {
  double Min;
  double Range;
  bool AllZero;
  TLinearScale(double min, double max);
};

// Width values into bytes Step apart: (value - Min) / Range x 255, 255 above 255, 0 below 0 and
// for NaN, else rounded halves to even.
void RenderLinearRow(const double* values, int32_t width, const TLinearScale& scale, uint8_t* bytes, ptrdiff_t step);

}  // namespace pixtrel

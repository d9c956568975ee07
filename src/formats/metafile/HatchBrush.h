#pragma once
// The six hatches a metafile brush may draw: lines one device pixel wide, eight device pixels
// apart, laid from the device's origin so that neighbouring shapes' hatches meet.
#include <cstdint>

namespace pixtrel {

enum class THatchStyle : int32_t {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,   // "\", down from the top left
  BackwardDiagonal = 3,  // "/", up from the bottom left
  Cross = 4,
  DiagonalCross = 5,
};

// Whether Value names one of the six hatches.
bool IsHatchStyle(uint32_t value);

// Whether device pixel (X, Y) lies on a line of Style.
bool OnHatchLine(THatchStyle style, int64_t x, int64_t y);

}  // namespace pixtrel

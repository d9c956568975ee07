#pragma once
// The square window of the neighbourhood filters: a window of size n covers the offsets
// -(n div 2) ... n - (n div 2) - 1 around a pixel, clipped to the image.
#include <algorithm>
#include <cstdint>

namespace pixtrel {

struct TSquareWindow {
  int32_t before;  // offsets run from -before ...
  int32_t after;   // ... to +after

  explicit TSquareWindow(int32_t size) : before(size / 2), after(size - size / 2 - 1) {}

  // The first and last index of the window around `centre`, clipped to 0 ... count - 1.
  int32_t First(int32_t centre) const { return std::max(0, centre - before); }
  int32_t Last(int32_t centre, int32_t count) const { return std::min(count - 1, centre + after); }
};

}  // namespace pixtrel

#pragma once
// Geometry of the seven Adam7 passes of an interlaced PNG image.
#include <array>
#include <cstdint>

namespace pixtrel::png {

struct InterlacePass {
  uint32_t x_start, y_start, x_step, y_step;
};

constexpr std::array<InterlacePass, 7> kAdam7Passes{
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// The one pass of a non-interlaced image.
constexpr InterlacePass kWholeImagePass{0, 0, 1, 1};

// Pixels of a pass along one axis: ceil((size - start) / step), 0 when start >= size.
constexpr uint32_t PassExtent(uint32_t size, uint32_t start, uint32_t step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

}  // namespace pixtrel::png

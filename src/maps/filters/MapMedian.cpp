/*
 * Each output element copies its clipped window into one reused buffer and picks the middle rank
 * with nth_element. Progress is reported after each row. The finished map is moved in only at the
 * end, so every window reads the original values.
 */
#include "maps/filters/MapMedian.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/ProgressUpdate.h"

namespace pixtrel {

namespace {

// A strict weak order with NaN after every number: selection with a plain < on NaN could read
// outside the window.
bool NumberLess(double a, double b) { return a < b || (std::isnan(b) && !std::isnan(a)); }

}  // namespace

void MedianFilter(TFloatMap& map, int32_t windowSize) {
  if (map.Empty()) return;
  const int32_t w = std::max(windowSize, 1);
  const int32_t before = w / 2;
  // before + after + 1 = w: for w = 4, before is 2 and after is 1, so the window covers columns x
  // - 2 ... x + 1.
  const int32_t after = w - before - 1;
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  TFloatMap result(width, height);
  std::vector<double> window;
  window.reserve(static_cast<size_t>(w) * w);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t top = std::max(0, y - before);
    const int32_t bottom = std::min(height - 1, y + after);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t left = std::max(0, x - before);
      const int32_t right = std::min(width - 1, x + after);
      window.clear();
      for (int32_t row = top; row <= bottom; ++row) {
        const double* line = map.RowAt(row);
        window.insert(window.end(), line + left, line + right + 1);
      }
      // A corner window clipped to 2 x 3 = 6 values takes rank 3, which is the upper median.
      const auto middle = window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2);
      std::nth_element(window.begin(), middle, window.end(), NumberLess);
      result.ElementAt(x, y) = *middle;
    }
    ProgressUpdate(static_cast<int32_t>(static_cast<int64_t>(y + 1) * 100 / height));
  }
  map.MoveFrom(result);
}

}  // namespace pixtrel

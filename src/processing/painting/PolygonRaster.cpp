#include "processing/painting/PolygonRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pixtrel {

namespace {

void SetFlag(std::vector<uint8_t>& grid, int32_t side, int32_t x, int32_t y) {
  if (x >= 0 && y >= 0 && x < side && y < side) grid[static_cast<size_t>(y) * side + x] = 1;
}

// The pixels a line from A to B passes (Bresenham), so thin parts of the outline are never lost.
void DrawLine(std::vector<uint8_t>& grid, int32_t side, TPaintPoint a, TPaintPoint b) {
  const int32_t dx = std::abs(b.x - a.x);
  const int32_t dy = -std::abs(b.y - a.y);
  const int32_t stepX = a.x < b.x ? 1 : -1;
  const int32_t stepY = a.y < b.y ? 1 : -1;
  int32_t error = dx + dy;
  for (TPaintPoint p = a;;) {
    SetFlag(grid, side, p.x, p.y);
    if (p == b) break;
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      p.y += stepY;
    }
  }
}

}  // namespace

// Even-odd rule, row by row: a pixel centre is inside when an odd number of edges cross its row
// to its right. Centres exactly on an edge are the outline's, which DrawLine sets.
std::vector<uint8_t> FillPolygon(const std::vector<TPaintPoint>& points, int32_t side) {
  std::vector<uint8_t> grid(static_cast<size_t>(side) * side, 0);
  std::vector<double> crossings;
  for (int32_t y = 0; y < side; ++y) {
    crossings.clear();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const TPaintPoint a = points[i];
      const TPaintPoint b = points[i + 1];
      if ((a.y > y) != (b.y > y)) crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const auto first = static_cast<int32_t>(std::ceil(crossings[k]));
      const auto end = static_cast<int32_t>(std::ceil(crossings[k + 1]));
      for (int32_t x = std::max(first, 0); x < std::min(end, side); ++x) SetFlag(grid, side, x, y);
    }
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) DrawLine(grid, side, points[i], points[i + 1]);
  return grid;
}

}  // namespace pixtrel

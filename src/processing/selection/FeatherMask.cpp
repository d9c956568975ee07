#include "processing/selection/FeatherMask.h"

#include <algorithm>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// The passes "i = 1..Feather" leave each pixel at min(v, D) when D <= Feather and at v
// otherwise, where D is the smallest v(q) + city-block distance(p, q) over all pixels q. The
// city-block distance is separable, so D is a row transform followed by a column transform,
// each a forward and a backward sweep, and rows (then column strips) run on all cores. A path
// through a corner is never shorter than one around it, so corners may take part in the sweeps
// and only keep their own value at the end.

namespace {

constexpr int32_t kColumnStrip = 64;

uint8_t StepFrom(uint8_t neighbour) { return neighbour == 255 ? 255 : neighbour + 1; }

void SweepRow(uint8_t* row, int32_t width) {
  for (int32_t x = 1; x < width; ++x) row[x] = std::min(row[x], StepFrom(row[x - 1]));
  for (int32_t x = width - 2; x >= 0; --x) row[x] = std::min(row[x], StepFrom(row[x + 1]));
}

void SweepColumns(std::vector<uint8_t>& distance, int32_t width, int32_t height, int32_t first, int32_t last) {
  for (int32_t y = 1; y < height; ++y) {
    uint8_t* row = distance.data() + static_cast<size_t>(y) * width;
    const uint8_t* above = row - width;
    for (int32_t x = first; x <= last; ++x) row[x] = std::min(row[x], StepFrom(above[x]));
  }
  for (int32_t y = height - 2; y >= 0; --y) {
    uint8_t* row = distance.data() + static_cast<size_t>(y) * width;
    const uint8_t* below = row + width;
    for (int32_t x = first; x <= last; ++x) row[x] = std::min(row[x], StepFrom(below[x]));
  }
}

}  // namespace

void FeatherMask(TLinearBitmap& mask, int32_t feather) {
  if (mask.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedBitmapFormat();
  feather = std::clamp(feather, 0, 254);
  const int32_t width = mask.Width(), height = mask.Height();
  if (feather == 0 || width <= 0 || height <= 0) return;

  std::vector<uint8_t> distance(static_cast<size_t>(width) * height);
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        uint8_t* row = distance.data() + static_cast<size_t>(y) * width;
        std::copy_n(mask.Row(y), width, row);
        SweepRow(row, width);
      },
      16);
  const int32_t strips = (width + kColumnStrip - 1) / kColumnStrip;
  ParallelFor(0, strips - 1, [&](int32_t strip) {
    const int32_t first = strip * kColumnStrip;
    SweepColumns(distance, width, height, first, std::min(width, first + kColumnStrip) - 1);
  });
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        uint8_t* out = mask.Row(y);
        const uint8_t* row = distance.data() + static_cast<size_t>(y) * width;
        const bool edgeRow = y == 0 || y == height - 1;
        for (int32_t x = 0; x < width; ++x) {
          if (edgeRow && (x == 0 || x == width - 1)) continue;
          if (row[x] <= feather) out[x] = row[x];
        }
      },
      16);
}

}  // namespace pixtrel

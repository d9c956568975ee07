// Vector distance transform: each background pixel gets the vector to its nearest object pixel
// (any pixel that differs from the background). Exact: the result equals an exhaustive search
// over all object pixels in row-major order where the first of equally near objects wins. The
// search walks rows outward from the pixel's own row and stops once a row is farther away than
// the best distance found; in each row only the object nearest in x can win.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"

namespace pixtrel {

namespace {

// The object pixels, row by row: columns of row y are columns[rowStart[y] ... rowStart[y + 1]).
struct TObjectRows {
  std::vector<int32_t> rowStart;
  std::vector<int32_t> columns;

  TObjectRows(const TLinearBitmap& bitmap, uint8_t background) {
    rowStart.reserve(static_cast<size_t>(bitmap.Height()) + 1);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      rowStart.push_back(static_cast<int32_t>(columns.size()));
      const uint8_t* row = bitmap.Row(y);
      for (int32_t x = 0; x < bitmap.Width(); ++x)
        if (row[x] != background) columns.push_back(x);
    }
    rowStart.push_back(static_cast<int32_t>(columns.size()));
  }
};

struct TCandidate {
  int64_t distance = INT64_MAX;
  int64_t order = INT64_MAX;  // row-major position of the object, for ties
  int32_t dx = 0;
  int32_t dy = 0;
};

// Offers the object of row ObjectY nearest in x to X (the left one of two equally near).
void OfferRow(const TObjectRows& objects, int32_t width, int32_t x, int32_t y, int32_t objectY, TCandidate& best) {
  const auto first = objects.columns.begin() + objects.rowStart[objectY];
  const auto last = objects.columns.begin() + objects.rowStart[objectY + 1];
  if (first == last) return;
  const auto right = std::lower_bound(first, last, x);
  int32_t objectX;
  if (right == last) {
    objectX = *(right - 1);
  } else if (right == first || *right == x) {
    objectX = *right;
  } else {
    const int32_t leftX = *(right - 1);
    objectX = (x - leftX <= *right - x) ? leftX : *right;
  }
  const int64_t dx = int64_t{objectX} - x;
  const int64_t dy = int64_t{objectY} - y;
  const int64_t distance = dx * dx + dy * dy;
  const int64_t order = int64_t{objectY} * width + objectX;
  if (distance < best.distance || (distance == best.distance && order < best.order))
    best = {distance, order, static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
}

}  // namespace

void TComplexMap::DistanceTransform(const TLinearBitmap& bitmap, uint8_t background) {
  if (bitmap.PixelSize() != 1) RaiseUnsupportedPixelFormat();
  SetSize(bitmap.Width(), bitmap.Height());
  ClearElements();
  const TObjectRows objects(bitmap, background);
  if (objects.columns.empty()) return;
  for (int32_t y = 0; y < Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < Width(); ++x) {
      if (row[x] != background) continue;
      TCandidate best;
      for (int64_t step = 0;; ++step) {
        if (step * step > best.distance) break;
        const bool above = y - step >= 0;
        const bool below = y + step < Height();
        if (!above && !below) break;
        if (above) OfferRow(objects, Width(), x, y, static_cast<int32_t>(y - step), best);
        if (below && step > 0) OfferRow(objects, Width(), x, y, static_cast<int32_t>(y + step), best);
      }
      ElementAt(x, y) = {static_cast<double>(best.dx), static_cast<double>(best.dy)};
    }
    if (Height() > 1) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 100 / (Height() - 1)));
  }
}

}  // namespace pixtrel

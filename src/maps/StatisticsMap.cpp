// Local mean and standard deviation of an 8-bit image in a square window around each pixel.
// The window sums come from summed-area tables of the samples and of their squares: the sums are
// exact integers, so each window costs four look-ups and gives exactly the sums of a direct walk.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"

namespace pixtrel {

namespace {

// Table (Width + 1) x (Height + 1): entry (x, y) is the sum over columns < x and rows < y.
struct TSummedAreaTables {
  int32_t stride;
  std::vector<uint64_t> sums;
  std::vector<uint64_t> squares;

  explicit TSummedAreaTables(const TLinearBitmap& bitmap)
      : stride(bitmap.Width() + 1),
        sums(static_cast<size_t>(stride) * (bitmap.Height() + 1), 0),
        squares(sums.size(), 0) {
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* row = bitmap.Row(y);
      uint64_t rowSum = 0;
      uint64_t rowSquares = 0;
      for (int32_t x = 0; x < bitmap.Width(); ++x) {
        rowSum += row[x];
        rowSquares += uint64_t{row[x]} * row[x];
        sums[Index(x + 1, y + 1)] = sums[Index(x + 1, y)] + rowSum;
        squares[Index(x + 1, y + 1)] = squares[Index(x + 1, y)] + rowSquares;
      }
    }
  }
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * stride + x; }
  // Sum over columns x0 ... x1 - 1 and rows y0 ... y1 - 1 of Table.
  uint64_t Window(const std::vector<uint64_t>& table, int32_t x0, int32_t y0, int32_t x1,
                  int32_t y1) const {
    return table[Index(x1, y1)] - table[Index(x0, y1)] - table[Index(x1, y0)] + table[Index(x0, y0)];
  }
};

}  // namespace

void TComplexMap::StatisticsMap(const TLinearBitmap& bitmap, int32_t windowSize) {
  if (bitmap.PixelSize() != 1) throw ELinearBitmap("Unsupported pixel format");
  SetSize(bitmap.Width(), bitmap.Height());
  if (Empty()) return;
  const TSummedAreaTables tables(bitmap);
  const int32_t before = windowSize / 2;
  const int32_t after = windowSize - before;  // window: position - before ... position + after - 1
  for (int32_t y = 0; y < Height(); ++y) {
    const int32_t y0 = std::max(0, y - before);
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(Height(), int64_t{y} + after));
    TComplex* row = RowAt(y);
    for (int32_t x = 0; x < Width(); ++x) {
      const int32_t x0 = std::max(0, x - before);
      const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(Width(), int64_t{x} + after));
      const int64_t n = int64_t{x1 - x0} * (y1 - y0);
      const uint64_t sum = n > 0 ? tables.Window(tables.sums, x0, y0, x1, y1) : 0;
      if (sum == 0) {
        row[x] = {0.0, 0.0};
        continue;
      }
      const double mean = static_cast<double>(sum) / n;
      const double meanSquare = static_cast<double>(tables.Window(tables.squares, x0, y0, x1, y1)) / n;
      row[x] = {mean, std::sqrt(meanSquare - mean * mean)};
    }
    if (Height() > 1) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 100 / (Height() - 1)));
  }
}

}  // namespace pixtrel

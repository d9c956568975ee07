// Local mean and standard deviation of an 8-bit image in a square window around each pixel.
// The window sums slide: each block of rows keeps, per column, the sum and the sum of squares of
// the rows inside the window, updated as the window moves down, and slides a window along each
// row over those column sums. The sums are exact integers, so every element equals the one a
// direct walk over its window gives. Rows are split over the cores.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"

namespace pixtrel {

namespace {

// The window of position P covers P - Before ... P + After - 1, clipped to 0 ... Size - 1.
struct TWindowRange {
  int32_t before;
  int32_t after;
  int32_t First(int32_t p) const { return std::max(0, p - before); }
  int32_t End(int32_t p, int32_t size) const {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{p} + after, 0, size));
  }
};

class TStatisticsProcess : public TMultiCoreProcess {
public:
  TStatisticsProcess(const TLinearBitmap& bitmap, TComplexMap& map, int32_t windowSize)
      : bitmap_(bitmap), map_(map), window_{windowSize / 2, windowSize - windowSize / 2} {}

protected:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) override {
    const auto& block = *static_cast<const TThreadBlock*>(data);
    const int32_t width = bitmap_.Width();
    const int32_t height = bitmap_.Height();
    std::vector<uint64_t> sums(static_cast<size_t>(width), 0), squares(sums.size(), 0);
    int32_t rowsFirst = window_.First(block.First);
    int32_t rowsEnd = rowsFirst;  // rows rowsFirst ... rowsEnd - 1 are in the column sums
    for (int32_t y = block.First; y <= block.Last; ++y) {
      const int32_t wantedFirst = window_.First(y);
      const int32_t wantedEnd = std::max(wantedFirst, window_.End(y, height));
      for (; rowsEnd < wantedEnd; ++rowsEnd) AddRow(rowsEnd, sums, squares, +1);
      for (; rowsFirst < wantedFirst; ++rowsFirst) AddRow(rowsFirst, sums, squares, -1);
      StoreRow(y, int64_t{wantedEnd - wantedFirst}, sums, squares);
      if (!thread && height > 1)
        ProgressUpdate(static_cast<int32_t>(int64_t{y - block.First} * 100 / std::max(1, block.Last - block.First)));
      if (Aborted()) return;
    }
  }

private:
  void AddRow(int32_t y, std::vector<uint64_t>& sums, std::vector<uint64_t>& squares, int sign) const {
    const uint8_t* row = bitmap_.Row(y);
    for (size_t x = 0; x < sums.size(); ++x) {
      const uint64_t v = row[x];
      if (sign > 0) {
        sums[x] += v;
        squares[x] += v * v;
      } else {
        sums[x] -= v;
        squares[x] -= v * v;
      }
    }
  }

  void StoreRow(int32_t y, int64_t rows, const std::vector<uint64_t>& sums,
                const std::vector<uint64_t>& squares) const {
    const int32_t width = bitmap_.Width();
    TComplex* out = map_.RowAt(y);
    uint64_t sum = 0, square = 0;
    int32_t first = 0, end = 0;  // columns first ... end - 1 are in Sum and Square
    for (int32_t x = 0; x < width; ++x) {
      const int32_t wantedFirst = window_.First(x);
      const int32_t wantedEnd = std::max(wantedFirst, window_.End(x, width));
      for (; end < wantedEnd; ++end) {
        sum += sums[end];
        square += squares[end];
      }
      for (; first < wantedFirst; ++first) {
        sum -= sums[first];
        square -= squares[first];
      }
      const int64_t n = rows * (wantedEnd - wantedFirst);
      if (sum == 0 || n <= 0) {
        out[x] = {0.0, 0.0};
        continue;
      }
      const double mean = static_cast<double>(sum) / n;
      out[x] = {mean, std::sqrt(static_cast<double>(square) / n - mean * mean)};
    }
  }

  const TLinearBitmap& bitmap_;
  TComplexMap& map_;
  TWindowRange window_;
};

}  // namespace

void TComplexMap::StatisticsMap(const TLinearBitmap& bitmap, int32_t windowSize) {
  if (bitmap.PixelSize() != 1) RaiseUnsupportedPixelFormat();
  SetSize(bitmap.Width(), bitmap.Height());
  if (Empty()) return;
  TStatisticsProcess process(bitmap, *this, windowSize);
  process.Run(0, Height() - 1, 16, 0);
}

}  // namespace pixtrel

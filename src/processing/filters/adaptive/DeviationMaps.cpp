#include "processing/filters/adaptive/DeviationMaps.h"

#include <cmath>
#include <exception>
#include <vector>

#include "base/Arithmetic.h"
#include "base/multicore/SimpleThread.h"
#include "processing/filters/KernelExpressionFilter.h"

namespace pixtrel {

namespace {

// round(2 s) for a run of Count samples with sum Sum and sum of squares SumOfSquares. The
// variance is taken from integers (Count^2 x variance = Count x SumOfSquares - Sum^2), so the
// value does not depend on the order in which samples were added.
int64_t TwiceDeviation(int64_t sum, int64_t sumOfSquares, int32_t count) {
  const int64_t scaledVariance = count * sumOfSquares - sum * sum;
  return static_cast<int64_t>(RoundHalfEven(2 * std::sqrt(static_cast<double>(scaledVariance)) / count));
}

// Along each row: a run slides one pixel at a time, its sums updated by the pixel that leaves
// and the one that enters.
void RowDeviations(const uint8_t* row, uint8_t* out, int32_t width, int32_t windowSize) {
  if (width < windowSize) return;
  int64_t sum = 0, sumOfSquares = 0;
  for (int32_t i = 0; i < windowSize; ++i) {
    sum += row[i];
    sumOfSquares += int64_t(row[i]) * row[i];
  }
  const int32_t centre = windowSize / 2;
  for (int32_t start = 0;; ++start) {
    const int64_t deviation = TwiceDeviation(sum, sumOfSquares, windowSize);
    if (deviation < 255) out[start + centre] = static_cast<uint8_t>(deviation);
    if (start + windowSize >= width) break;
    const int64_t leaving = row[start], entering = row[start + windowSize];
    sum += entering - leaving;
    sumOfSquares += entering * entering - leaving * leaving;
  }
}

// Down the columns, a whole row of runs at a time (the source is read row by row, not column by
// column): per column sums over WindowSize rows, moved down one row per step.
void ColumnDeviations(const uint8_t* source, TLinearBitmap& map, int32_t width, int32_t height, int32_t windowSize) {
  if (height < windowSize) return;
  std::vector<int64_t> sums(size_t(width), 0), sumsOfSquares(size_t(width), 0);
  for (int32_t y = 0; y < windowSize; ++y) {
    const uint8_t* row = source + int64_t(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      sums[x] += row[x];
      sumsOfSquares[x] += int64_t(row[x]) * row[x];
    }
  }
  const int32_t centre = windowSize / 2;
  for (int32_t start = 0;; ++start) {
    uint8_t* out = map.RowAddress(start + centre);
    for (int32_t x = 0; x < width; ++x) {
      const int64_t deviation = TwiceDeviation(sums[x], sumsOfSquares[x], windowSize);
      if (deviation < 255) out[x] = static_cast<uint8_t>(deviation);
    }
    if (start + windowSize >= height) break;
    const uint8_t* leaving = source + int64_t(start) * width;
    const uint8_t* entering = source + int64_t(start + windowSize) * width;
    for (int32_t x = 0; x < width; ++x) {
      sums[x] += entering[x] - leaving[x];
      sumsOfSquares[x] += int64_t(entering[x]) * entering[x] - int64_t(leaving[x]) * leaving[x];
    }
  }
}

}  // namespace

void RawDeviationMap(const uint8_t* source, int32_t width, int32_t height, int32_t windowSize, bool horizontal,
                     TLinearBitmap& map) {
  map.Allocate(width, height, TPixelFormat::Indexed8);
  map.Fill(255);
  if (horizontal) {
    for (int32_t y = 0; y < height; ++y)
      RowDeviations(source + int64_t(y) * width, map.RowAddress(y), width, windowSize);
  } else {
    ColumnDeviations(source, map, width, height, windowSize);
  }
}

void DeviationMap(const uint8_t* source, int32_t width, int32_t height, int32_t windowSize, bool horizontal,
                  TLinearBitmap& map) {
  RawDeviationMap(source, width, height, windowSize, horizontal, map);
  FilterWithKernelExpression(map, windowSize, windowSize, nullptr, true, GaussBlurExpression(windowSize / 2.0));
}

void RunBothJoined(const std::function<void()>& first, const std::function<void()>& second) {
  TSimpleThread firstThread([&](TSimpleThread&, void*) { first(); }, nullptr);
  TSimpleThread secondThread([&](TSimpleThread&, void*) { second(); }, nullptr);
  std::exception_ptr failure;
  try {
    firstThread.WaitForAndCheck();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    secondThread.WaitForAndCheck();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pixtrel

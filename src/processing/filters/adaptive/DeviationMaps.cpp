#include "processing/filters/adaptive/DeviationMaps.h"

#include <cmath>
#include <exception>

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

// One line of Length samples Step bytes apart; each run's result goes to the map line (samples
// OutStep bytes apart) at the run's centre.
void LineDeviations(const uint8_t* line, int64_t step, uint8_t* out, int64_t outStep, int32_t length,
                    int32_t windowSize) {
  if (length < windowSize) return;
  int64_t sum = 0, sumOfSquares = 0;
  for (int32_t i = 0; i < windowSize; ++i) {
    const int64_t v = line[i * step];
    sum += v;
    sumOfSquares += v * v;
  }
  const int32_t centre = windowSize / 2;
  for (int32_t start = 0;; ++start) {
    const int64_t deviation = TwiceDeviation(sum, sumOfSquares, windowSize);
    if (deviation < 255) out[(start + centre) * outStep] = static_cast<uint8_t>(deviation);
    if (start + windowSize >= length) break;
    const int64_t leaving = line[start * step], entering = line[(start + windowSize) * step];
    sum += entering - leaving;
    sumOfSquares += entering * entering - leaving * leaving;
  }
}

}  // namespace

void RawDeviationMap(const uint8_t* source, int32_t width, int32_t height, int32_t windowSize, bool horizontal,
                     TLinearBitmap& map) {
  map.Allocate(width, height, TPixelFormat::Indexed8);
  map.Fill(255);
  if (horizontal) {
    for (int32_t y = 0; y < height; ++y)
      LineDeviations(source + int64_t(y) * width, 1, map.RowAddress(y), 1, width, windowSize);
  } else {
    for (int32_t x = 0; x < width; ++x)
      LineDeviations(source + x, width, map.RowAddress(0) + x, map.BytesPerLine(), height, windowSize);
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

#include "processing/filters/LocalHistogramEqualization.h"

#include <array>

#include "base/Arithmetic.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/RowProgress.h"
#include "processing/filters/SquareWindow.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// A window histogram that answers cumulative counts in at most 32 steps: 16 coarse bins of 16
// values each, then the fine bins of one group.
class TCumulativeHistogram {
public:
  void Clear() {
    fine_.fill(0);
    coarse_.fill(0);
    total_ = 0;
  }
  void Add(uint8_t value) {
    ++fine_[value];
    ++coarse_[value >> 4];
    ++total_;
  }
  void Remove(uint8_t value) {
    --fine_[value];
    --coarse_[value >> 4];
    --total_;
  }
  // Number of counted values 0 ... value.
  int64_t CountUpTo(uint8_t value) const {
    int64_t count = 0;
    const int32_t group = value >> 4;
    for (int32_t g = 0; g < group; ++g) count += coarse_[g];
    for (int32_t v = group << 4; v <= value; ++v) count += fine_[v];
    return count;
  }
  int64_t Bin(uint8_t value) const { return fine_[value]; }
  int64_t Total() const { return total_; }

private:
  std::array<int32_t, 256> fine_;
  std::array<int32_t, 16> coarse_;
  int64_t total_ = 0;
};

// The value mapped through the window's histogram. A window of one value only keeps it (the
// formula would divide 0 by 0 when that value is 0).
uint8_t EqualizedValue(uint8_t value, const TCumulativeHistogram& histogram) {
  const int64_t total = histogram.Total();
  if (histogram.Bin(value) == total) return value;
  const double n = static_cast<double>(total);
  const double z = static_cast<double>(histogram.Bin(0)) / n;
  return static_cast<uint8_t>(RoundHalfEven((static_cast<double>(histogram.CountUpTo(value)) / n - z) / (1 - z) * 255));
}

// Row y of the output: the window slides along the row; each step removes the column that
// leaves and adds the one that enters.
void EqualizeRow(const TLinearBitmap& source, TLinearBitmap& output, int32_t y, TSquareWindow window) {
  const int32_t width = source.Width();
  const int32_t channels = source.PixelSize();
  const int32_t top = window.First(y);
  const int32_t bottom = window.Last(y, source.Height());
  TCumulativeHistogram histogram;
  histogram.Clear();
  auto addColumn = [&](int32_t x, bool add) {
    for (int32_t r = top; r <= bottom; ++r) {
      const uint8_t* pixel = source.Row(r) + static_cast<ptrdiff_t>(x) * channels;
      for (int32_t c = 0; c < channels; ++c) add ? histogram.Add(pixel[c]) : histogram.Remove(pixel[c]);
    }
  };
  for (int32_t x = window.First(0); x <= window.Last(0, width); ++x) addColumn(x, true);
  const uint8_t* in = source.Row(y);
  uint8_t* out = output.Row(y);
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t c = 0; c < channels; ++c, ++in, ++out) {
      *out = EqualizedValue(*in, histogram);
    }
    if (x - window.before >= 0) addColumn(x - window.before, false);
    if (x + 1 + window.after < width) addColumn(x + 1 + window.after, true);
  }
}

}  // namespace

void LocalHistogramEqualization(TLinearBitmap& bitmap, int32_t windowSize) {
  RequireByteImage(bitmap);
  if (!bitmap.HasImage()) return;
  // Beyond twice the larger side every clipped window is the whole image.
  const int32_t size = std::min(std::max(windowSize, 1), 2 * std::max(bitmap.Width(), bitmap.Height()) + 2);
  TLinearBitmap result(bitmap);
  TRowProgress progress(bitmap.Height());
  ParallelFor(
      0, bitmap.Height() - 1,
      [&](int32_t y) {
        EqualizeRow(bitmap, result, y, TSquareWindow(size));
        progress.StepDone();
      },
      2);
  bitmap.MoveFrom(result);
}

}  // namespace pixtrel

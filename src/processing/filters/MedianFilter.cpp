#include "processing/filters/MedianFilter.h"

#include <algorithm>
#include <array>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/RowProgress.h"
#include "processing/filters/FilterOutput.h"
#include "processing/filters/MedianNetwork.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

constexpr int32_t kMaxChannels = 4;

// A histogram of byte values that finds a rank in at most 32 steps: 16 coarse bins of 16 values
// each lead to the fine bin (a sliding-window median after Huang, with a two-level search).
class TRankHistogram {
public:
  void Clear() {
    fine_.fill(0);
    coarse_.fill(0);
  }
  void Add(uint8_t value) {
    ++fine_[value];
    ++coarse_[value >> 4];
  }
  void Remove(uint8_t value) {
    --fine_[value];
    --coarse_[value >> 4];
  }
  // The value of 0-based rank `rank` among the counted values (rank < count).
  uint8_t ValueOfRank(int32_t rank) const {
    int32_t group = 0;
    while (rank >= coarse_[group]) rank -= coarse_[group++];
    int32_t value = group << 4;
    while (rank >= fine_[value]) rank -= fine_[value++];
    return static_cast<uint8_t>(value);
  }

private:
  std::array<int32_t, 256> fine_;
  std::array<int32_t, 16> coarse_;
};

struct TWindowGeometry {
  int32_t before;  // window offsets run from -before ...
  int32_t after;   // ... to +after
};

// Output columns x0 ... x1 of row y: the window slides along the row; each step removes the
// column that leaves and adds the column that enters, for every channel.
void HistogramMedianSpan(const TLinearBitmap& source, TLinearBitmap& output, int32_t y, TWindowGeometry window,
                         int32_t x0, int32_t x1) {
  const int32_t width = source.Width();
  const int32_t channels = source.PixelSize();
  const int32_t top = std::max(0, y - window.before);
  const int32_t bottom = std::min(source.Height() - 1, y + window.after);
  const int32_t rows = bottom - top + 1;
  const int32_t stride = source.BytesPerLine();
  const uint8_t* topRow = source.Row(top);

  std::array<TRankHistogram, kMaxChannels> histograms;
  for (int32_t c = 0; c < channels; ++c) histograms[c].Clear();
  auto addColumn = [&](int32_t x, bool add) {
    const uint8_t* pixel = topRow + static_cast<ptrdiff_t>(x) * channels;
    for (int32_t r = 0; r < rows; ++r, pixel += stride)
      for (int32_t c = 0; c < channels; ++c) add ? histograms[c].Add(pixel[c]) : histograms[c].Remove(pixel[c]);
  };

  int32_t first = std::max(0, x0 - window.before);        // first column in the window
  int32_t last = std::min(width - 1, x0 + window.after);  // last column in the window
  for (int32_t x = first; x <= last; ++x) addColumn(x, true);
  uint8_t* out = output.Row(y) + static_cast<ptrdiff_t>(x0) * channels;
  for (int32_t x = x0; x <= x1; ++x, out += channels) {
    const int32_t rank = (rows * (last - first + 1)) / 2;
    for (int32_t c = 0; c < channels; ++c) out[c] = histograms[c].ValueOfRank(rank);
    if (x == x1) break;
    if (x - window.before >= 0) addColumn(first++, false);
    if (x + 1 + window.after < width) addColumn(++last, true);
  }
}

// Output columns x0 ... x1 of row y for windows small enough to collect: the clipped window's
// values of each channel, and the one of rank n div 2 selected among them.
void CollectedMedianSpan(const TLinearBitmap& source, TLinearBitmap& output, int32_t y, TWindowGeometry window,
                         int32_t x0, int32_t x1) {
  const int32_t channels = source.PixelSize();
  const int32_t top = std::max(0, y - window.before);
  const int32_t bottom = std::min(source.Height() - 1, y + window.after);
  uint8_t* out = output.Row(y);
  std::array<uint8_t, kMaxNetworkWindow * kMaxNetworkWindow> values;
  for (int32_t x = x0; x <= x1; ++x) {
    const int32_t left = std::max(0, x - window.before);
    const int32_t right = std::min(source.Width() - 1, x + window.after);
    for (int32_t c = 0; c < channels; ++c) {
      int32_t n = 0;
      for (int32_t r = top; r <= bottom; ++r) {
        const uint8_t* row = source.Row(r);
        for (int32_t column = left; column <= right; ++column) values[n++] = row[column * channels + c];
      }
      std::nth_element(values.begin(), values.begin() + n / 2, values.begin() + n);
      out[x * channels + c] = values[n / 2];
    }
  }
}

// The window's median at columns x0 ... x1 of row y, however the window is clipped: short spans
// of small windows (the columns beside the network's) by selection, whole rows by the sliding
// histogram, which costs less per pixel once it has been filled.
void ClippedMedianSpan(const TLinearBitmap& source, TLinearBitmap& output, int32_t y, TWindowGeometry window,
                       int32_t x0, int32_t x1) {
  const int32_t size = window.before + window.after + 1;
  if (size <= kMaxNetworkWindow && x1 - x0 < 2 * size) return CollectedMedianSpan(source, output, y, window, x0, x1);
  HistogramMedianSpan(source, output, y, window, x0, x1);
}

// Row y: small windows take the selection network where the whole window lies inside the image,
// the sliding histogram elsewhere.
void MedianRow(const TLinearBitmap& source, TLinearBitmap& output, int32_t y, int32_t windowSize) {
  const TWindowGeometry window{windowSize / 2, windowSize - windowSize / 2 - 1};
  const int32_t width = source.Width();
  const bool insideRows = y - window.before >= 0 && y + window.after < source.Height();
  const int32_t innerFirst = window.before, innerLast = width - 1 - window.after;
  if (windowSize > kMaxNetworkWindow || !insideRows || innerFirst > innerLast) {
    ClippedMedianSpan(source, output, y, window, 0, width - 1);
    return;
  }
  std::array<const uint8_t*, kMaxNetworkWindow> rows;
  for (int32_t k = 0; k < windowSize; ++k) rows[k] = source.Row(y - window.before + k);
  const int32_t channels = source.PixelSize();
  NetworkMedianSpan(rows.data(), windowSize, channels, innerFirst * channels, (innerLast + 1) * channels,
                    output.Row(y));
  if (innerFirst > 0) ClippedMedianSpan(source, output, y, window, 0, innerFirst - 1);
  if (innerLast < width - 1) ClippedMedianSpan(source, output, y, window, innerLast + 1, width - 1);
}

}  // namespace

void MedianFilter(TLinearBitmap& bitmap, int32_t windowSize, TLinearBitmap* dest) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  TLinearBitmap result;
  if (windowSize < 2 || !bitmap.HasImage()) {
    result = bitmap;
  } else {
    AllocateLike(bitmap, result, bitmap.Width(), bitmap.Height());
    // From 2 x (the larger side) + 2 on, every clipped window is the whole image; capping the size
    // there keeps the window arithmetic far from overflow.
    const int32_t wholeImage = 2 * std::max(bitmap.Width(), bitmap.Height()) + 2;
    const int32_t size = std::min(windowSize, wholeImage);
    TRowProgress progress(bitmap.Height());
    ParallelFor(
        0, bitmap.Height() - 1,
        [&](int32_t y) {
          MedianRow(bitmap, result, y, size);
          progress.StepDone();
        },
        2);
  }
  DeliverFilterResult(result, bitmap, dest);
}

}  // namespace pixtrel

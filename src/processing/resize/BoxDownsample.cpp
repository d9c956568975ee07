/*
 * Reduces an image by box filtering: each destination pixel is the mean of the block of source
 * pixels it covers. CoveredSpans maps each axis to source index ranges. BoxRow sums each covered
 * source row column by column into a reused buffer, then BlockMeans adds those column sums over
 * each column span and divides by the block size. TBoxRowReducer keeps the same column sums across
 * AddRow calls and emits a destination row once the last source row of its span arrives. With
 * gamma != 1 the sums are doubles of linear values from TGammaTable.
 */
#include "processing/resize/BoxDownsample.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "image/GammaTable.h"
#include "image/RowPointers.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

struct TSpan {
  int32_t first;
  int32_t last;
};

// The source indices each output index covers.
std::vector<TSpan> CoveredSpans(int32_t sourceLength, int32_t destLength) {
  std::vector<TSpan> spans(static_cast<size_t>(destLength));
  if (destLength == 1) {
    // One output stands for the whole line; a step of 0 would leave it only the first index.
    spans[0] = {0, sourceLength - 1};
    return spans;
  }
  // Example: source 10, destination 4 gives step 3 and spans {0,0}, {1,3}, {4,6}, {7,9}. When
  // reducing, the last span ends at round((m - 1) x step) = n - 1, so the spans tile the whole
  // axis without overlap.
  const double step = static_cast<double>(sourceLength - 1) / (destLength - 1);
  int32_t previousLast = -1;
  for (int32_t i = 0; i < destLength; ++i) {
    // When the destination is longer than the source, first sticks at the last index. Source 2,
    // destination 4 gives {0,0}, {1,1}, {1,1}, {1,1}.
    const int32_t first = std::min(previousLast + 1, sourceLength - 1);
    // Clamping up to first keeps every span at least one index long, even when rounding falls
    // behind the previous span's end.
    const int32_t last = std::clamp(static_cast<int32_t>(RoundHalfEven(i * step)), first, sourceLength - 1);
    spans[static_cast<size_t>(i)] = {first, last};
    previousLast = last;
  }
  return spans;
}

// Adds one source row to the column sums (linear values when Gamma is given).
template <typename Sum>
void AddToColumnSums(const uint8_t* row, const TGammaTable* gamma, std::vector<Sum>& columnSums) {
  const size_t samples = columnSums.size();
  // The double instantiation is used only with a gamma table, so gamma is dereferenced without a
  // null check.
  if constexpr (std::is_same_v<Sum, double>)
    for (size_t i = 0; i < samples; ++i) columnSums[i] += gamma->ToLinear(row[i]);
  else
    for (size_t i = 0; i < samples; ++i) columnSums[i] += row[i];
}

// The block means along a destination row from the column sums of its RowCount source rows.
template <typename Sum>
void BlockMeans(const std::vector<Sum>& columnSums, int64_t rowCount, const std::vector<TSpan>& columns,
                int32_t channels, const TGammaTable* gamma, uint8_t* out) {
  for (const TSpan& span : columns) {
    // This is the number of source pixels in the block, so the mean divides by rows times columns.
    // The 64-bit sums hold 255 x count without overflow.
    const int64_t count = rowCount * (span.last - span.first + 1);
    for (int32_t c = 0; c < channels; ++c) {
      Sum sum = 0;
      for (int32_t x = span.first; x <= span.last; ++x) sum += columnSums[static_cast<size_t>(x * channels + c)];
      if constexpr (std::is_same_v<Sum, double>)
        *out++ = gamma->FromLinear(sum / static_cast<double>(count));
      else if (channels == 1)
        *out++ = static_cast<uint8_t>(RoundHalfEvenNonNegative(static_cast<double>(sum) / static_cast<double>(count)));
      else
        *out++ = static_cast<uint8_t>(
            RoundHalfEvenNonNegative(static_cast<double>(sum) * (1.0 / static_cast<double>(count))));
    }
  }
}

// Column sums of the rows a destination row covers, then the block means along the row.
// Sum is int64_t for the plain mean, double for linear values.
template <typename Sum>
void BoxRow(const std::vector<const uint8_t*>& rows, TSpan rowSpan, const std::vector<TSpan>& columns, int32_t channels,
            const TGammaTable* gamma, std::vector<Sum>& columnSums, uint8_t* out) {
  // The buffer is thread_local and reused for every row a thread handles, so it must start from
  // zero each time.
  std::fill(columnSums.begin(), columnSums.end(), Sum(0));
  for (int32_t y = rowSpan.first; y <= rowSpan.last; ++y)
    AddToColumnSums(rows[static_cast<size_t>(y)], gamma, columnSums);
  BlockMeans(columnSums, rowSpan.last - rowSpan.first + 1, columns, channels, gamma, out);
}

}  // namespace

void BoxDownsample(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  RequireGrayOrColor(source);
  if (!dest.HasImage() || dest.PixelFormat() != source.PixelFormat()) RaiseUnsupportedPixelFormat();
  std::optional<TGammaTable> table;
  if (gamma != 1) table.emplace(gamma);
  const std::vector<TSpan> rowSpans = CoveredSpans(source.Height(), dest.Height());
  const std::vector<TSpan> columnSpans = CoveredSpans(source.Width(), dest.Width());
  const std::vector<const uint8_t*> rows = RowPointers(source);
  const int32_t channels = source.PixelSize();
  const size_t samples = static_cast<size_t>(source.Width()) * static_cast<size_t>(channels);
  const TGammaTable* gammaTable = table ? &*table : nullptr;
  ForEachDestRow(
      dest, 0, dest.Height() - 1,
      [&](int32_t y) {
        const TSpan rowSpan = rowSpans[static_cast<size_t>(y)];
        if (gammaTable) {
          // Each worker keeps its own buffer across rows and calls. The resize adapts it when a
          // later call has a different width.
          thread_local std::vector<double> sums;
          sums.resize(samples);
          BoxRow(rows, rowSpan, columnSpans, channels, gammaTable, sums, dest.Row(y));
        } else {
          thread_local std::vector<int64_t> sums;
          sums.resize(samples);
          BoxRow(rows, rowSpan, columnSpans, channels, gammaTable, sums, dest.Row(y));
        }
      },
      4);
}

}  // namespace pixtrel

namespace pixtrel {

struct TBoxRowReducer::TState {
  std::optional<TGammaTable> table;
  std::vector<TSpan> rowSpans;
  std::vector<TSpan> columnSpans;
  std::vector<int64_t> plainSums;
  std::vector<double> linearSums;
};

TBoxRowReducer::TBoxRowReducer(int32_t sourceWidth, int32_t sourceHeight, TLinearBitmap& dest, double gamma)
    : dest_(dest), state_(std::make_unique<TState>()) {
  RequireGrayOrColor(dest);
  // A source at least as high as the destination gives disjoint row spans. AddRow relies on that
  // to finish each destination row exactly once and clear the sums.
  if (sourceHeight < dest.Height() || sourceWidth <= 0)
    throw Exception("Rows reduced one at a time need a source at least as high as the result");
  if (gamma != 1) state_->table.emplace(gamma);
  state_->rowSpans = CoveredSpans(sourceHeight, dest.Height());
  state_->columnSpans = CoveredSpans(sourceWidth, dest.Width());
  // Only the vector matching the gamma mode is sized; the other stays empty.
  const size_t samples = static_cast<size_t>(sourceWidth) * static_cast<size_t>(dest.PixelSize());
  if (state_->table)
    state_->linearSums.resize(samples);
  else
    state_->plainSums.resize(samples);
}

TBoxRowReducer::~TBoxRowReducer() = default;

void TBoxRowReducer::AddRow(const uint8_t* row) {
  TState& state = *state_;
  const TGammaTable* gamma = state.table ? &*state.table : nullptr;
  // at() throws std::out_of_range for any row added after the last destination row is done.
  const TSpan span = state.rowSpans.at(static_cast<size_t>(destRow_));
  if (gamma)
    AddToColumnSums(row, gamma, state.linearSums);
  else
    AddToColumnSums(row, gamma, state.plainSums);
  // sourceRow_ counts the rows added so far. The destination row completes when that count reaches
  // its span's last index.
  if (sourceRow_++ < span.last) return;
  const int64_t rowCount = span.last - span.first + 1;
  uint8_t* out = dest_.Row(destRow_++);
  if (gamma) {
    BlockMeans(state.linearSums, rowCount, state.columnSpans, dest_.PixelSize(), gamma, out);
    // Clearing the sums here starts the next span, since spans do not share source rows.
    std::fill(state.linearSums.begin(), state.linearSums.end(), 0.0);
  } else {
    BlockMeans(state.plainSums, rowCount, state.columnSpans, dest_.PixelSize(), gamma, out);
    std::fill(state.plainSums.begin(), state.plainSums.end(), int64_t{0});
  }
}

}  // namespace pixtrel

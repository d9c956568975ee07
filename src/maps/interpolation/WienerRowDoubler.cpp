#include "maps/interpolation/WienerRowDoubler.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/LinearSolve.h"
#include "maps/Matrix.h"
#include "maps/interpolation/LeastSquares.h"

namespace pixtrel {

namespace {

// The three kinds of new samples: the diagonal centres of the source's squares, the samples
// between two vertical source samples and those between two horizontal ones. The last two
// read diagonal samples as neighbours, so the diagonals of a row are made first.
enum TPass : int32_t { kDiagonalPass = 2, kVerticalPass = 3, kHorizontalPass = 4 };

// Doubled rows made at a time: the cores share each batch, and a batch holds enough work to be
// worth waking them. Even, so that every batch starts on a row of source samples.
constexpr int32_t kBatchRows = 32;
// Fewer samples than this are not worth a thread of their own.
constexpr int32_t kMinSamplesPerThread = 8192;

// Offsets (dx, dy) of the four neighbours A, B, C, D of a new sample; the features of a
// training position are the same directions at twice the distance.
using TOffsets = std::array<std::array<int32_t, 2>, 4>;
constexpr TOffsets kDiagonalNeighbours = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
constexpr TOffsets kAxisNeighbours = {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

int32_t Doubled(int32_t length) {
  if (int64_t{2} * length > INT32_MAX) RaiseInvalidBitmapSize();
  return 2 * length;
}

// Body(Y) for the doubled rows in First..Last, Width samples each, split over the cores.
void ForEachRow(int32_t first, int32_t last, int32_t width, const std::function<void(int32_t)>& body) {
  if (first > last) return;
  ParallelFor(first, last, body, std::max(1, kMinSamplesPerThread / std::max(width, 1)));
}

}  // namespace

void TValueRange::Include(const double* values, int32_t count) noexcept {
  for (int32_t i = 0; i < count; ++i) {
    if (values[i] < Min) Min = values[i];
    if (values[i] > Max) Max = values[i];
  }
}

// Scratch objects of one thread, reused for every sample it fits.
struct TWienerRowDoubler::TFitScratch {
  TMatrix Features;
  TVector Targets;
  TMatrix Weights;
  TLeastSquaresWork Work;
};

TWienerRowDoubler::TWienerRowDoubler(TRowStream<double>& source, int32_t order, TValueRange sourceRange)
    : TMadeRows<double>(Doubled(source.Width()), Doubled(source.Height()), kBatchRows),
      source_(source),
      order_(order),
      cols_(source.Width()),
      rows_(source.Height()),
      sourceRange_(sourceRange),
      lambda_((sourceRange.Max - sourceRange.Min) * 1e-7),
      varianceThreshold_((sourceRange.Max - sourceRange.Min) * (sourceRange.Max - sourceRange.Min) / 2000) {}

double TWienerRowDoubler::KnownSample(int32_t x, int32_t y) const {
  // Clamping to the whole doubled map would reach its last row or column, which repeat the
  // second-last; an odd window size would put positions on new samples.
  constexpr int32_t kEven = ~1;
  const int32_t column = (std::clamp(x, 0, 2 * cols_ - 2) & kEven) / 2;
  const int32_t row = (std::clamp(y, 0, 2 * rows_ - 2) & kEven) / 2;
  return window_[static_cast<size_t>(row - windowFirst_)][column];
}

void TWienerRowDoubler::FetchWindow(int32_t first, int32_t last) {
  // Doubled row Y places its training windows by source row S = Y div 2 + 1 (also for the
  // diagonals of row Y + 1), and those of S reach from 2S - M - 2 to 2S + M on the doubled map.
  const int32_t firstRow = std::max(0, first / 2 + 1 - 1 - (order_ + 1) / 2);
  const int32_t lastRow = std::min(rows_ - 1, last / 2 + 1 + order_ / 2);
  source_.Row(lastRow);
  windowFirst_ = firstRow;
  window_.clear();
  for (int32_t row = firstRow; row <= lastRow; ++row) window_.push_back(source_.Row(row));
}

// Fits the four weights on the training window of source column K and row S (known samples only);
// false when the system is singular.
bool TWienerRowDoubler::FitWeights(int32_t k, int32_t s, int32_t pass, TFitScratch& scratch) const {
  // Window rows o and columns q; the window is one short along the axis of the neighbour pair.
  const int32_t windowRows = pass == kHorizontalPass ? order_ - 1 : order_;
  const int32_t windowCols = pass == kVerticalPass ? order_ - 1 : order_;
  const TOffsets& directions = pass == kDiagonalPass ? kDiagonalNeighbours : kAxisNeighbours;
  const int32_t equations = windowRows * windowCols;
  scratch.Features.SetSize(equations, 4);
  scratch.Targets.SetSize(equations, 1);
  int32_t row = 1;
  for (int32_t o = 0; o < windowRows; ++o) {
    for (int32_t q = 0; q < windowCols; ++q, ++row) {
      const int32_t px = 2 * q + 2 * k - order_;
      const int32_t py = 2 * o + 2 * s - order_;
      scratch.Targets.Set(row, KnownSample(px, py));
      for (int32_t f = 0; f < 4; ++f)
        scratch.Features.Set(row, f + 1, KnownSample(px + 2 * directions[f][0], py + 2 * directions[f][1]));
    }
  }
  try {
    LeastSquares(scratch.Features, scratch.Targets, scratch.Weights, &scratch.Work, nullptr, lambda_);
  } catch (const ESingularMatrix&) {
    return false;
  }
  return true;
}

double TWienerRowDoubler::Predict(const double (&neighbours)[4], int32_t k, int32_t s, int32_t pass,
                                  bool forceFallback) const {
  const auto& [a, b, c, d] = neighbours;
  double fallback;
  switch (pass) {
    case kDiagonalPass: fallback = (a + b + c + d) / 4; break;
    case kVerticalPass: fallback = (a + d) / 2; break;
    default: fallback = (b + c) / 2; break;
  }
  if (forceFallback) return fallback;
  const double mean = (a + b + c + d) / 4;
  double variance = 0;
  for (double v : neighbours) variance += (v - mean) * (v - mean);
  if (!(variance > varianceThreshold_)) return fallback;

  thread_local TFitScratch scratch;
  std::array<double, 4> weights = {0.25, 0.25, 0.25, 0.25};
  if (FitWeights(k, s, pass, scratch))
    for (int32_t f = 0; f < 4; ++f) weights[f] = scratch.Weights.Elements()[f];
  double sum = 0;
  for (double& w : weights) {
    // NaN from a barely regular fit counts as 0 like a negative weight.
    w = w > 0 ? std::min(w, 1.0) : 0.0;
    sum += w;
  }
  // All four weights clamped away: the sample would be 0, so it keeps the plain estimate.
  if (sum == 0) return fallback;
  double value = 0;
  for (int32_t f = 0; f < 4; ++f) value += weights[f] / sum * neighbours[f];
  return value;
}

void TWienerRowDoubler::MakeDiagonals(int32_t s, double* out) const {
  const int32_t half = order_ / 2;
  const bool rowNearBorder = !(half < s && s < rows_ - half);
  for (int32_t k = 1; k <= cols_ - 1; ++k) {
    const double neighbours[4] = {Source(k - 1, s - 1), Source(k, s - 1), Source(k - 1, s), Source(k, s)};
    const bool nearBorder = rowNearBorder || !(half < k && k < cols_ - half);
    out[2 * k - 1] = Predict(neighbours, k, s, kDiagonalPass, nearBorder);
  }
}

void TWienerRowDoubler::MakeOddRow(int32_t s, double* out) const {
  // Between source rows S - 1 and S; the diagonals at the odd columns are made already.
  for (int32_t k = 2; k <= cols_ - 1; ++k) {
    const double neighbours[4] = {Source(k - 1, s - 1), out[2 * k - 3], out[2 * k - 1], Source(k - 1, s)};
    out[2 * k - 2] = Predict(neighbours, k, s, kVerticalPass, false);
  }
  out[0] = (Source(0, s - 1) + Source(0, s)) / 2;
  out[2 * cols_ - 2] = (Source(cols_ - 1, s - 1) + Source(cols_ - 1, s)) / 2;
  out[2 * cols_ - 1] = out[2 * cols_ - 2];
}

void TWienerRowDoubler::MakeEvenRow(int32_t t, const double* diagonalsAbove, const double* diagonalsBelow,
                                    double* out) const {
  for (int32_t column = 0; column < cols_; ++column) out[2 * column] = Source(column, t);
  if (1 <= t && t <= rows_ - 2) {
    // Training windows are placed by the source row S = T + 1 below the sample.
    const int32_t s = t + 1;
    for (int32_t k = 1; k <= cols_ - 1; ++k) {
      const double neighbours[4] = {diagonalsAbove[2 * k - 1], Source(k - 1, t), Source(k, t),
                                    diagonalsBelow[2 * k - 1]};
      out[2 * k - 1] = Predict(neighbours, k, s, kHorizontalPass, false);
    }
  } else {
    // The first and the last source row: no diagonals on both sides, so plain means.
    for (int32_t column = 0; column + 1 < cols_; ++column)
      out[2 * column + 1] = (out[2 * column] + out[2 * column + 2]) / 2;
  }
  out[2 * cols_ - 1] = out[2 * cols_ - 2];
}

void TWienerRowDoubler::CompleteRow(int32_t y) {
  double* out = Place(y);
  if (y % 2 == 1) return MakeOddRow((y + 1) / 2, out);
  MakeEvenRow(y / 2, y > 0 ? Place(y - 1) : nullptr, Place(y + 1), out);
}

void TWienerRowDoubler::MakeRows(int32_t first, int32_t count) {
  const int32_t width = 2 * cols_;
  const int32_t last = first + count - 1;
  const int32_t lastRow = 2 * rows_ - 1;  // repeats the row above it
  if (lambda_ == 0) {
    for (int32_t y = first; y <= last; ++y) std::fill_n(Place(y), width, sourceRange_.Min);
  } else {
    FetchWindow(first, last);
    // The diagonals first (those of the row after the batch too), as the other new samples
    // read them; diagonal row 2s - 1 lies between source rows s - 1 and s.
    const int32_t firstS = first / 2 + 1;
    const int32_t lastS = std::min(rows_ - 1, (last + 2) / 2);
    ForEachRow(firstS, lastS, width, [&](int32_t s) { MakeDiagonals(s, Place(2 * s - 1)); });
    ForEachRow(first, std::min(last, lastRow - 1), width, [&](int32_t y) { CompleteRow(y); });
    if (last == lastRow) std::copy_n(Place(lastRow - 1), width, Place(lastRow));
  }
  for (int32_t y = first; y <= last; ++y) madeRange_.Include(Place(y), width);
}

}  // namespace pixtrel

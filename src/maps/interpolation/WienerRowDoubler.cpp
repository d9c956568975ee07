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

// Columns below this many per thread are not worth a thread of their own.
constexpr int32_t kMinColumnsPerThread = 128;

// Offsets (dx, dy) of the four neighbours A, B, C, D of a new sample; the features of a
// training position are the same directions at twice the distance.
using TOffsets = std::array<std::array<int32_t, 2>, 4>;
constexpr TOffsets kDiagonalNeighbours = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
constexpr TOffsets kAxisNeighbours = {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

int32_t Doubled(int32_t length) {
  if (int64_t{2} * length > INT32_MAX) RaiseInvalidBitmapSize();
  return 2 * length;
}

void ForEachColumn(int32_t first, int32_t last, const std::function<void(int32_t)>& body) {
  if (first > last) return;
  ParallelFor(first, last, body, kMinColumnsPerThread);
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
    : TMadeRows<double>(Doubled(source.Width()), Doubled(source.Height())),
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

void TWienerRowDoubler::FetchWindow(int32_t s) {
  // The training positions of source row S reach from 2S - M - 2 to 2S + M on the doubled map.
  const int32_t first = std::max(0, s - 1 - (order_ + 1) / 2);
  const int32_t last = std::min(rows_ - 1, s + order_ / 2);
  source_.Row(last);
  windowFirst_ = first;
  window_.clear();
  for (int32_t row = first; row <= last; ++row) window_.push_back(source_.Row(row));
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
  ForEachColumn(1, cols_ - 1, [&](int32_t k) {
    const double neighbours[4] = {Source(k - 1, s - 1), Source(k, s - 1), Source(k - 1, s), Source(k, s)};
    const bool nearBorder = rowNearBorder || !(half < k && k < cols_ - half);
    out[2 * k - 1] = Predict(neighbours, k, s, kDiagonalPass, nearBorder);
  });
}

void TWienerRowDoubler::MakeOddRow(int32_t s, double* out) const {
  // Between source rows S - 1 and S; the diagonals at the odd columns are made already.
  ForEachColumn(2, cols_ - 1, [&](int32_t k) {
    const double neighbours[4] = {Source(k - 1, s - 1), out[2 * k - 3], out[2 * k - 1], Source(k - 1, s)};
    out[2 * k - 2] = Predict(neighbours, k, s, kVerticalPass, false);
  });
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
    ForEachColumn(1, cols_ - 1, [&](int32_t k) {
      const double neighbours[4] = {diagonalsAbove[2 * k - 1], Source(k - 1, t), Source(k, t),
                                    diagonalsBelow[2 * k - 1]};
      out[2 * k - 1] = Predict(neighbours, k, s, kHorizontalPass, false);
    });
  } else {
    // The first and the last source row: no diagonals on both sides, so plain means.
    for (int32_t column = 0; column + 1 < cols_; ++column)
      out[2 * column + 1] = (out[2 * column] + out[2 * column + 2]) / 2;
  }
  out[2 * cols_ - 1] = out[2 * cols_ - 2];
}

void TWienerRowDoubler::MakeRow(int32_t y, double* out) {
  const int32_t width = 2 * cols_;
  if (lambda_ == 0) {
    std::fill_n(out, width, sourceRange_.Min);
  } else if (y == 2 * rows_ - 1) {
    std::copy_n(Place(y - 1), width, out);
  } else if (y % 2 == 1) {
    const int32_t s = (y + 1) / 2;
    FetchWindow(s);
    MakeOddRow(s, out);
  } else {
    const int32_t t = y / 2;
    FetchWindow(t + 1);
    if (t + 1 <= rows_ - 1) MakeDiagonals(t + 1, Place(y + 1));
    MakeEvenRow(t, y > 0 ? Place(y - 1) : nullptr, Place(y + 1), out);
  }
  madeRange_.Include(out, width);
}

}  // namespace pixtrel

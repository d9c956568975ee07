#include "maps/interpolation/WienerDouble.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "maps/LinearSolve.h"
#include "maps/Matrix.h"
#include "maps/interpolation/LeastSquares.h"

namespace pixtrel {

namespace {

// The three kinds of new samples, made in this order: the diagonal centres of the source's
// squares, then the samples between two vertical source samples, then those between two
// horizontal ones.
enum TPass : int32_t { kDiagonalPass = 2, kVerticalPass = 3, kHorizontalPass = 4 };

constexpr int32_t kMinBlockRows = 16;

// Offsets (dx, dy) of the four neighbours A, B, C, D of a new sample, and of the four features of
// a training position (the same directions at twice the distance).
using TOffsets = std::array<std::array<int32_t, 2>, 4>;
constexpr TOffsets kDiagonalNeighbours = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
constexpr TOffsets kAxisNeighbours = {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

struct TWienerBlock {
  int32_t First;
  int32_t Last;
  int32_t Pass;
};

// Scratch objects of one block, reused for every sample of it.
struct TFitScratch {
  TMatrix Features;
  TVector Targets;
  TMatrix Weights;
  TLeastSquaresWork Work;
};

class TWienerInterpolateProcess : public TMultiCoreProcess {
public:
  TWienerInterpolateProcess(TFloatMap& map, int32_t order, int32_t rows, int32_t cols, double lambda,
                            double varianceThreshold)
      : map_(map), order_(order), rows_(rows), cols_(cols), lambda_(lambda), varianceThreshold_(varianceThreshold) {}

protected:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) override;

private:
  // The new sample (x, y) made for source column K and row S.
  double PredictSample(int32_t x, int32_t y, int32_t k, int32_t s, int32_t pass, bool forceFallback,
                       TFitScratch& scratch) const;
  bool FitWeights(int32_t k, int32_t s, int32_t pass, TFitScratch& scratch) const;
  // A source sample of the doubled map, the position clamped to the source's (even) lattice.
  // Clamping to the whole map would read the last row or column, which are made only at the end;
  // an odd window size would put positions on new samples that other threads are writing.
  double KnownSample(int32_t x, int32_t y) const {
    constexpr int32_t kEven = ~1;
    return map_.ElementAt(std::clamp(x, 0, 2 * cols_ - 2) & kEven, std::clamp(y, 0, 2 * rows_ - 2) & kEven);
  }

  TFloatMap& map_;
  int32_t order_;
  int32_t rows_;
  int32_t cols_;
  double lambda_;
  double varianceThreshold_;
};

// Fits the four weights on the training window of source column K and row S (known samples only);
// false when the system is singular.
bool TWienerInterpolateProcess::FitWeights(int32_t k, int32_t s, int32_t pass, TFitScratch& scratch) const {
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

double TWienerInterpolateProcess::PredictSample(int32_t x, int32_t y, int32_t k, int32_t s, int32_t pass,
                                                bool forceFallback, TFitScratch& scratch) const {
  const TOffsets& directions = pass == kDiagonalPass ? kDiagonalNeighbours : kAxisNeighbours;
  std::array<double, 4> neighbours;
  for (int32_t f = 0; f < 4; ++f) neighbours[f] = map_.GetValueClamped(x + directions[f][0], y + directions[f][1]);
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

void TWienerInterpolateProcess::ProcessBlock(TMultiCoreProcessThread* thread, void* data) {
  const auto& block = *static_cast<const TWienerBlock*>(data);
  TFitScratch scratch;
  const int32_t half = order_ / 2;
  const int32_t firstRow = std::max(block.First, block.Pass == kHorizontalPass ? 2 : 1);
  const int32_t firstColumn = block.Pass == kVerticalPass ? 2 : 1;
  const int32_t progressBase = (block.Pass - kDiagonalPass) * 33;
  for (int32_t s = firstRow; s <= block.Last; ++s) {
    if (Aborted()) return;
    for (int32_t k = firstColumn; k <= cols_ - 1; ++k) {
      int32_t x;
      int32_t y;
      bool nearBorder = false;
      switch (block.Pass) {
        case kDiagonalPass:
          x = 2 * k - 1;
          y = 2 * s - 1;
          nearBorder = !(half < s && s < rows_ - half && half < k && k < cols_ - half);
          break;
        case kVerticalPass:
          x = 2 * k - 2;
          y = 2 * s - 1;
          break;
        default:
          x = 2 * k - 1;
          y = 2 * s - 2;
          break;
      }
      map_.ElementAt(x, y) = PredictSample(x, y, k, s, block.Pass, nearBorder, scratch);
    }
    if (thread == nullptr) {
      const int64_t done = s - block.First + 1;
      const int64_t total = block.Last - block.First + 1;
      ProgressUpdate(progressBase + static_cast<int32_t>(done * 33 / total));
    }
  }
}

// Blocks of source rows: at least 16 rows, about two per processor, the last ending at Rows - 1.
std::vector<TWienerBlock> SplitRows(int32_t rows) {
  const int32_t processors = ProcessorCount();
  const int32_t size = processors < 2 ? rows : std::max(kMinBlockRows, rows / (2 * processors));
  const int32_t count = std::max(1, rows / std::max(size, 1));
  std::vector<TWienerBlock> blocks;
  for (int32_t i = 0; i < count; ++i) blocks.push_back({i * size, i == count - 1 ? rows - 1 : (i + 1) * size - 1, 0});
  return blocks;
}

// The outer samples no pass makes: the odd samples of the first and the second-last column and
// row are their two neighbours' mean, the last column and row repeat the second-last.
void FillEdges(TFloatMap& map, int32_t rows, int32_t cols) {
  const int32_t lastColumn = 2 * cols - 2;
  const int32_t lastRow = 2 * rows - 2;
  for (int32_t e = 0; e <= rows - 2; ++e) {
    for (int32_t column : {0, lastColumn})
      map.ElementAt(column, 2 * e + 1) = (map.ElementAt(column, 2 * e) + map.ElementAt(column, 2 * e + 2)) / 2;
  }
  for (int32_t y = 0; y < 2 * rows; ++y) map.ElementAt(lastColumn + 1, y) = map.ElementAt(lastColumn, y);
  for (int32_t l = 0; l <= cols - 2; ++l) {
    for (int32_t row : {0, lastRow})
      map.ElementAt(2 * l + 1, row) = (map.ElementAt(2 * l, row) + map.ElementAt(2 * l + 2, row)) / 2;
  }
  std::copy_n(map.RowAt(lastRow), 2 * cols, map.RowAt(lastRow + 1));
}

}  // namespace

void WienerDouble(TFloatMap& source, int32_t order, TFloatMap* dest) {
  TFloatMap& target = dest != nullptr ? *dest : source;
  const int32_t cols = source.Width();
  const int32_t rows = source.Height();
  if (int64_t{2} * cols > INT32_MAX || int64_t{2} * rows > INT32_MAX) RaiseInvalidBitmapSize();
  TFloatMap doubled(2 * cols, 2 * rows);
  doubled.ClearElements();
  if (source.Empty()) {
    target.MoveFrom(doubled);
    return;
  }
  double min;
  double max;
  source.MinMax(min, max);
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < cols; ++x) doubled.ElementAt(2 * x, 2 * y) = source.ElementAt(x, y);
  const double lambda = (max - min) * 1e-7;
  if (lambda == 0) {
    doubled.Fill(min);
    target.MoveFrom(doubled);
    return;
  }
  TWienerInterpolateProcess process(doubled, order, rows, cols, lambda, (max - min) * (max - min) / 2000);
  std::vector<TWienerBlock> blocks = SplitRows(rows);
  for (int32_t pass : {kDiagonalPass, kVerticalPass, kHorizontalPass}) {
    TThreadDataArray data;
    for (TWienerBlock& block : blocks) {
      block.Pass = pass;
      data.push_back(&block);
    }
    process.ExecuteBlocks(data);
  }
  FillEdges(doubled, rows, cols);
  target.MoveFrom(doubled);
}

}  // namespace pixtrel

#pragma once
// Edge-directed doubling of a map, made row by row. Every new sample is predicted from its four
// nearest known neighbours with weights fitted by least squares on the surrounding known
// samples, so that edges stay sharp where a plain interpolation would blur them. A doubled row
// needs only a band of about Order source rows around its own, so doublings chain as streams
// and an enlargement holds a few rows of each size instead of the whole doubled maps.
#include <cstdint>
#include <vector>

#include "image/RowStream.h"

namespace pixtrel {

// The smallest and largest element of a map.
struct TValueRange {
  double Min = 1.7e308;
  double Max = -1.7e308;

  void Include(const double* values, int32_t count) noexcept;
  bool operator==(const TValueRange&) const = default;
};

// The 2W x 2H doubling of a W x H source stream: source element (x, y) lands unchanged at
// (2x, 2y). Order is the training window size M (4 or 6). SourceRange is the source's smallest
// and largest element, which set the fit's regularisation ((max - min) x 1e-7) and the flat
// threshold: flat neighbourhoods (total variance of the four neighbours not above
// (max - min)^2 / 2000) and, for the diagonal samples, the border take the neighbours' mean; a
// singular fit takes equal weights. The outer odd row and column take their neighbours' mean,
// the last row and column repeat the second-last. A constant source (max = min) gives Min
// everywhere. Rows are made in batches split over the cores; one and many threads agree.
class TWienerRowDoubler final : public TMadeRows<double> {
public:
  TWienerRowDoubler(TRowStream<double>& source, int32_t order, TValueRange sourceRange);

  // The smallest and largest element of the rows made so far.
  const TValueRange& MadeRange() const noexcept { return madeRange_; }

protected:
  void MakeRows(int32_t first, int32_t count) override;

private:
  struct TFitScratch;

  // Known sample at doubled position (X, Y), clamped to the source's (even) lattice; only
  // source rows of the current window are read.
  double KnownSample(int32_t x, int32_t y) const;
  double Source(int32_t column, int32_t row) const { return KnownSample(2 * column, 2 * row); }
  // Takes the source rows that the doubled rows First .. Last read.
  void FetchWindow(int32_t first, int32_t last);
  bool FitWeights(int32_t k, int32_t s, int32_t pass, TFitScratch& scratch) const;
  double Predict(const double (&neighbours)[4], int32_t k, int32_t s, int32_t pass, bool forceFallback) const;
  // The samples between the four source samples of column K and row S, on doubled row 2S - 1.
  void MakeDiagonals(int32_t s, double* out) const;
  void MakeOddRow(int32_t s, double* out) const;
  // Doubled row Y of a map that is not constant; its diagonals and the rows above are made.
  void CompleteRow(int32_t y);
  void MakeEvenRow(int32_t t, const double* diagonalsAbove, const double* diagonalsBelow, double* out) const;

  TRowStream<double>& source_;
  int32_t order_;
  int32_t cols_;
  int32_t rows_;
  TValueRange sourceRange_;
  double lambda_;
  double varianceThreshold_;
  int32_t windowFirst_ = 0;
  std::vector<const double*> window_;
  TValueRange madeRange_;
};

}  // namespace pixtrel

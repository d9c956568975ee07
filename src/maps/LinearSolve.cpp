/*
 * Factors a square matrix with Crout's LU method, choosing each pivot relative to its row's
 * largest element, then solves by forward and back substitution. Pivots records the row swapped in
 * at each step (1-based); LUSolve replays those swaps in the same order. SolveLinear factors once
 * and reuses that factorisation for the right-hand side and for every unit column of the inverse.
 */
#include "maps/LinearSolve.h"

#include <cmath>
#include <utility>

namespace pixtrel {

void LUDecompose(const TMatrix& a, TMatrix& dest, TPivotList& pivots) {
  const int32_t n = a.Rows();
  if (&dest != &a) dest.Assign(a);
  pivots.assign(static_cast<size_t>(n), 0);
  std::vector<double> scale(static_cast<size_t>(n));
  // m(i, j), 0-based row i and column j of Dest.
  auto m = [&dest](int32_t i, int32_t j) -> double& { return dest.ElementAt(j, i); };
  for (int32_t i = 0; i < n; ++i) {
    double largest = 0;
    for (int32_t j = 0; j < n; ++j) largest = std::max(largest, std::fabs(m(i, j)));
    // A row of zeros would make its scale factor infinite, so it is refused here.
    if (largest == 0) throw ESingularMatrix("LUDecomp: Singular matrix in LUDecomp, found row of zeros");
    scale[i] = 1 / largest;
  }
  for (int32_t j = 0; j < n; ++j) {
    // The U entries above the diagonal in column j use only earlier columns, which are already
    // final.
    for (int32_t i = 0; i < j; ++i) {
      double sum = m(i, j);
      for (int32_t k = 0; k < i; ++k) sum -= m(i, k) * m(k, j);
      m(i, j) = sum;
    }
    double best = 0;
    int32_t pivot = j;
    for (int32_t i = j; i < n; ++i) {
      double sum = m(i, j);
      for (int32_t k = 0; k < j; ++k) sum -= m(i, k) * m(k, j);
      m(i, j) = sum;
      // A candidate is judged against its row's largest element: 5 in a row whose largest is 10
      // (merit 0.5) loses to 3 in a row whose largest is 3 (merit 1.0).
      const double merit = scale[i] * std::fabs(sum);
      if (merit >= best) {  // among equal candidates the last row wins
        best = merit;
        pivot = i;
      }
    }
    if (pivot != j) {
      // Whole rows are swapped, including the finished L part, and the scale factors move with
      // them so later merits use the right row's factor.
      for (int32_t k = 0; k < n; ++k) std::swap(m(pivot, k), m(j, k));
      std::swap(scale[pivot], scale[j]);
    }
    pivots[j] = pivot + 1;
    if (m(j, j) == 0) throw ESingularMatrix("LUDecomp: Singular Matrix, pivot value is zero");
    const double reciprocal = 1 / m(j, j);
    // L below the diagonal is divided by the pivot, so L has an implied unit diagonal.
    for (int32_t i = j + 1; i < n; ++i) m(i, j) *= reciprocal;
  }
}

void LUSolve(const TMatrix& lu, const TPivotList& pivots, TMatrix& b) {
  const int32_t n = lu.Rows();
  double* x = b.Elements();
  auto m = [&lu](int32_t i, int32_t j) { return lu.ElementAt(j, i); };
  int32_t firstNonZero = -1;  // leading zeros of B need no elimination
  for (int32_t i = 0; i < n; ++i) {
    // The pivot swaps are applied to B in step order as the forward substitution runs.
    const int32_t p = pivots[i] - 1;
    double sum = x[p];
    x[p] = x[i];
    if (firstNonZero >= 0) {
      for (int32_t j = firstNonZero; j < i; ++j) sum -= m(i, j) * x[j];
    } else if (sum != 0) {
      firstNonZero = i;
    }
    x[i] = sum;
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    double sum = x[i];
    for (int32_t j = i + 1; j < n; ++j) sum -= m(i, j) * x[j];
    // The diagonal of U is nonzero here, because LUDecompose raises otherwise.
    x[i] = sum / m(i, i);
  }
}

void SolveLinear(TMatrix& a, const TMatrix& b, TMatrix& result, bool invert) {
  const int32_t n = a.Rows();
  TVector solution;
  solution.Assign(b);
  TMatrix lu;
  TPivotList pivots;
  // If the decomposition raises, Result is left untouched, because it is assigned only afterwards.
  LUDecompose(a, lu, pivots);
  LUSolve(lu, pivots, solution);
  result.Assign(solution);
  if (!invert) return;
  TVector unit(n);
  // Column col of the inverse is the solution for the unit vector e_col.
  for (int32_t col = 1; col <= n; ++col) {
    unit.ClearElements();
    unit.Set(col, 1.0);
    LUSolve(lu, pivots, unit);
    for (int32_t row = 1; row <= n; ++row) a.Set(row, col, unit.Get(row));
  }
}

}  // namespace pixtrel

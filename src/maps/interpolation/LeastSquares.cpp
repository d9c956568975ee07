/*
 * Solves regularised linear least squares through the normal equations. NormalMatrix and
 * NormalVector form A^T A and A^T B. LeastSquares adds Lambda^2 to the diagonal, LU-decomposes the
 * normal matrix in place and back-substitutes into the right-hand side, which then holds the
 * solution. Scratch objects let repeated solves of one shape reuse their storage.
 */
#include "maps/interpolation/LeastSquares.h"

#include "base/Exceptions.h"
#include "maps/Eigen.h"

namespace pixtrel {

void NormalMatrix(TMatrix& n, const TMatrix& a) {
  const int32_t size = a.Cols();
  n.SetSize(size, size);
  for (int32_t i = 1; i <= size; ++i) {
    // Only j <= i is computed, and each sum is written to both (i, j) and (j, i): A^T A is
    // symmetric.
    for (int32_t j = 1; j <= i; ++j) {
      double sum = 0;
      for (int32_t k = 1; k <= a.Rows(); ++k) sum += a.Get(k, i) * a.Get(k, j);
      n.Set(i, j, sum);
      n.Set(j, i, sum);
    }
  }
}

void NormalVector(TVector& c, const TMatrix& a, const TMatrix& b) {
  if (b.Count() != a.Rows()) RaiseInvalidBitmapSize();
  c.SetSize(a.Cols(), 1);
  for (int32_t i = 1; i <= a.Cols(); ++i) {
    double sum = 0;
    // B is read flat through Elements(), so any B shape with A's row count of elements works.
    for (int32_t k = 1; k <= a.Rows(); ++k) sum += a.Get(k, i) * b.Elements()[k - 1];
    c.Set(i, sum);
  }
}

void LeastSquares(const TMatrix& a, const TMatrix& b, TMatrix& x, TLeastSquaresWork* work, double* condition,
                  double lambda) {
  TLeastSquaresWork own;
  TLeastSquaresWork& scratch = work != nullptr ? *work : own;
  NormalMatrix(scratch.Normal, a);
  NormalVector(scratch.Right, a, b);
  if (lambda != 0) {
    // Lambda 0.5 adds 0.25 to every diagonal element.
    const double ridge = lambda * lambda;
    for (int32_t i = 1; i <= a.Cols(); ++i) scratch.Normal.Set(i, i, scratch.Normal.Get(i, i) + ridge);
  }
  // This is taken before LUDecompose, because LUDecompose overwrites Normal with its factors.
  if (condition != nullptr) *condition = EigenRatio(scratch.Normal);
  // SolveLinear's steps without its copies: many small solves reuse the scratch objects.
  LUDecompose(scratch.Normal, scratch.Normal, scratch.Pivots);
  LUSolve(scratch.Normal, scratch.Pivots, scratch.Right);
  x.Assign(scratch.Right);
}

}  // namespace pixtrel

#pragma once
// Regularised linear least squares through the normal equations.
#include <cstdint>

#include "maps/LinearSolve.h"
#include "maps/Matrix.h"

namespace pixtrel {

// N := A^T A (square, A's column count); the lower triangle is computed and mirrored.
void NormalMatrix(TMatrix& n, const TMatrix& a);
// C := A^T B (B a vector of A's row count, else ELinearBitmap "Invalid bitmap size").
void NormalVector(TVector& c, const TMatrix& a, const TMatrix& b);

// Scratch objects for repeated solves of the same shape; reused between calls.
struct TLeastSquaresWork {
  TMatrix Normal;  // the normal matrix, then its LU decomposition in place
  TVector Right;   // the right-hand side, then the solution
  TPivotList Pivots;
};

// X := the solution of (A^T A + Lambda^2 I) x = A^T B (the Lambda term only when Lambda != 0),
// solved by LU decomposition of the normal matrix in place (as SolveLinear does on a copy). When Condition is given it
// receives EigenRatio of that matrix before the solve. Work may be null (temporaries are made). A singular system
// raises ESingluarMatrix.
void LeastSquares(const TMatrix& a, const TMatrix& b, TMatrix& x, TLeastSquaresWork* work = nullptr,
                  double* condition = nullptr, double lambda = 0.0);

}  // namespace pixtrel

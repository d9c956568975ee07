#pragma once
// LU decomposition (Crout's method with implicit row scaling and partial pivoting), solving and
// inversion of small dense systems.
#include <cstdint>
#include <vector>

#include "base/Exceptions.h"
#include "maps/Matrix.h"

namespace pixtrel {

// Raised by the LU routines (the class name is the program's own spelling).
class ESingularMatrix : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ESingluarMatrix"; }
};

// Pivot rows of an LU decomposition, 1-based like the matrix rows.
using TPivotList = std::vector<int32_t>;

// Dest := LU decomposition of the square matrix A (rows swapped as Pivots records). Raises
// ESingluarMatrix "LUDecomp: Singular matrix in LUDecomp, found row of zeros" or
// "LUDecomp: Singular Matrix, pivot value is zero"; Dest then holds partial results.
void LUDecompose(const TMatrix& a, TMatrix& dest, TPivotList& pivots);
// B := the solution of LU x = B (B a vector of the matrix's size).
void LUSolve(const TMatrix& lu, const TPivotList& pivots, TMatrix& b);
// Result := the solution of A x = B. With Invert, A is replaced by its inverse (column by column
// the solutions for the unit vectors).
void SolveLinear(TMatrix& a, const TMatrix& b, TMatrix& result, bool invert = false);

}  // namespace pixtrel

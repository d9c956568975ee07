#pragma once
// TMatrix: a TFloatMap seen as rows and columns counted from 1. A matrix of R rows and C columns
// is a map of Width C and Height R; element (r, c) is map element (c - 1, r - 1). TVector is a
// one-column matrix. Small dense linear algebra lives beside it (LinearSolve.h, Eigen.h,
// MapCorrelation.h).
#include <cstdint>
#include <memory>

#include "maps/FloatMap.h"

namespace pixtrel {

class TMatrix : public TFloatMap {
public:
  TMatrix() = default;
  TMatrix(int32_t rows, int32_t cols) { SetSize(rows, cols); }
  TMatrix(const TMatrix& source) : TFloatMap() { Assign(source); }
  TMatrix& operator=(const TMatrix& source) {
    Assign(source);
    return *this;
  }
  const char* ClassName() const noexcept override { return "TMatrix"; }

  // Rows first, as matrices are written (the map's SetSize takes width first).
  void SetSize(int32_t rows, int32_t cols) { TBaseFloatMap::SetSize(cols, rows); }
  int32_t Rows() const noexcept { return Height(); }
  int32_t Cols() const noexcept { return Width(); }

  double Get(int32_t row, int32_t col) const noexcept { return ElementAt(col - 1, row - 1); }
  void Set(int32_t row, int32_t col, double value) noexcept { ElementAt(col - 1, row - 1) = value; }

  // All zero, then 1 on the diagonal.
  void Identity() noexcept;
  // The block FirstRow ... LastRow x FirstCol ... LastCol (1-based; last indices clipped).
  std::unique_ptr<TMatrix> SubMatrix(int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol) const;

  // Element-wise operations on matrices of the same size.
  void Scale(double factor) noexcept;  // factor 0 clears
  void MultiplyElements(const TFloatMap& m) noexcept;
  void Add(const TFloatMap& m) noexcept;
  void AddScaled(const TFloatMap& m, double factor) noexcept;  // factor 0: nothing
  void SubtractScaled(const TFloatMap& m, double factor) noexcept;
  void SubtractFrom(const TFloatMap& m) noexcept;  // self := M - self
  void Clamp(double max, double min) noexcept;
  void Normalize() noexcept;  // divide by the sum

  double Sum() const noexcept;
  double Mean() const noexcept;        // 0 for an empty matrix
  double MaxElement() const noexcept;  // -1.7e308 for an empty matrix
  double SumOfSquares() const noexcept;

  // Element (x, y) becomes (y, x) and the sizes are exchanged.
  void Transpose();
  // This matrix becomes Source's elements in reverse order (a 180 degree turn); with no source
  // its own elements are reversed.
  void Reverse(const TMatrix* source = nullptr);
  // Copies Source first when given; then every row is reversed (left-right mirror).
  void MirrorRows(const TMatrix* source = nullptr);

  // self := correlation of self with Kernel; FilterFrom: of Source with Kernel (MapCorrelation).
  void Filter(const TMatrix& kernel);
  void FilterFrom(const TFloatMap& source, const TMatrix& kernel);
};

// A column vector: element i (1-based) is element number i - 1. Assigning anything gives a
// column: a result with more than one column is transposed.
class TVector : public TMatrix {
public:
  TVector() = default;
  explicit TVector(int32_t rows) { TMatrix::SetSize(rows, 1); }
  const char* ClassName() const noexcept override { return "TVector"; }

  double Get(int32_t i) const noexcept { return Elements()[i - 1]; }
  void Set(int32_t i, double value) noexcept { Elements()[i - 1] = value; }
  void Assign(const TAssignObject& source) override;
};

}  // namespace pixtrel

/*
 * Implements TMatrix arithmetic directly on the flat Elements array of Count entries, while
 * SubMatrix uses the 1-based Get and Set. The element-wise methods take a TFloatMap argument and
 * read exactly Count of its elements without comparing sizes, so the caller must pass a map at
 * least as large. Transpose builds a new matrix and moves it in, and Reverse and MirrorRows may
 * first copy another matrix.
 */
#include "maps/Matrix.h"

#include <algorithm>
#include <cstring>

namespace pixtrel {

void TMatrix::Identity() noexcept {
  ClearElements();
  // For a non-square matrix only the first min(Rows, Cols) diagonal elements become 1.
  for (int32_t i = 0; i < std::min(Rows(), Cols()); ++i) ElementAt(i, i) = 1.0;
}

std::unique_ptr<TMatrix> TMatrix::SubMatrix(int32_t firstRow, int32_t lastRow, int32_t firstCol,
                                            int32_t lastCol) const {
  // Only the last indices are clipped. Example: on a 3 x 3 matrix, SubMatrix(2, 5, 1, 2) clips
  // LastRow to 3 and gives 2 x 2. A first index past the last gives a size of 0 through max.
  lastRow = std::min(lastRow, Rows());
  lastCol = std::min(lastCol, Cols());
  auto result = std::make_unique<TMatrix>(std::max(0, lastRow - firstRow + 1), std::max(0, lastCol - firstCol + 1));
  for (int32_t r = 1; r <= result->Rows(); ++r)
    for (int32_t c = 1; c <= result->Cols(); ++c) result->Set(r, c, Get(firstRow + r - 1, firstCol + c - 1));
  return result;
}

void TMatrix::Scale(double factor) noexcept {
  // Clearing instead of multiplying turns infinite or NaN elements into 0 as well.
  if (factor == 0) {
    ClearElements();
    return;
  }
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] *= factor;
}

void TMatrix::MultiplyElements(const TFloatMap& m) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] *= m.Elements()[i];
}

void TMatrix::Add(const TFloatMap& m) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] += m.Elements()[i];
}

void TMatrix::AddScaled(const TFloatMap& m, double factor) noexcept {
  // Returning early leaves infinite elements of M from adding 0 * inf = NaN.
  if (factor == 0) return;
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] += factor * m.Elements()[i];
}

void TMatrix::SubtractScaled(const TFloatMap& m, double factor) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] -= factor * m.Elements()[i];
}

void TMatrix::SubtractFrom(const TFloatMap& m) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] = m.Elements()[i] - Elements()[i];
}

void TMatrix::Clamp(double max, double min) noexcept {
  for (int32_t i = 0; i < Count(); ++i) {
    double& v = Elements()[i];
    if (v < min) v = min;
    if (v > max) v = max;
  }
}

void TMatrix::Normalize() noexcept {
  // Each element is divided by the sum computed once beforehand, so the elements of a nonzero sum
  // afterwards sum to 1.
  const double sum = Sum();
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] /= sum;
}

double TMatrix::Sum() const noexcept {
  double sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += Elements()[i];
  return sum;
}

double TMatrix::Mean() const noexcept { return Count() == 0 ? 0.0 : Sum() / Count(); }

double TMatrix::MaxElement() const noexcept {
  // The start value, not -infinity, is what an empty matrix returns.
  double max = -1.7e308;
  for (int32_t i = 0; i < Count(); ++i) max = std::max(max, Elements()[i]);
  return max;
}

double TMatrix::SumOfSquares() const noexcept {
  double sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += Elements()[i] * Elements()[i];
  return sum;
}

void TMatrix::Transpose() {
  // The new matrix has Cols() rows and Rows() columns; MoveFrom then replaces this matrix's
  // storage and sizes.
  TMatrix transposed(Cols(), Rows());
  for (int32_t y = 0; y < Height(); ++y)
    for (int32_t x = 0; x < Width(); ++x) transposed.ElementAt(y, x) = ElementAt(x, y);
  MoveFrom(transposed);
}

void TMatrix::Reverse(const TMatrix* source) {
  // Passing this matrix as Source skips the copy and reverses in place.
  if (source && source != this) Assign(*source);
  // Reversing the flat array turns a 2 x 2 [a b; c d] into [d c; b a].
  std::reverse(Elements(), Elements() + Count());
}

void TMatrix::MirrorRows(const TMatrix* source) {
  if (source && source != this) Assign(*source);
  for (int32_t y = 0; y < Height(); ++y) std::reverse(RowAt(y), RowAt(y) + Width());
}

void TVector::Assign(const TAssignObject& source) {
  TMatrix::Assign(source);
  // A 1 x 5 row becomes a 5 x 1 column, and any source with more than one column is transposed in
  // the same way.
  if (Width() > 1) Transpose();
}

}  // namespace pixtrel

/*
 * Turns TRestorationSettings into kernels. Each generated model yields a size and a formula text
 * that KernelFromExpression evaluates, and the matrix-file model loads its kernel instead. The
 * separable models build a vertical column kernel and a horizontal row kernel. Combined merges two
 * kernels for display, and CheckRestorationFilter tests a built filter against the image size.
 */
#include "processing/restoration/RestorationFilter.h"

#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "maps/interpolation/KernelFromExpression.h"

namespace pixtrel {

namespace {

// With this tolerance a length such as 5.0000001 counts as whole.
bool IsWholeLength(double length) { return std::abs(length - RoundHalfEven(length)) < 1e-6; }

[[noreturn]] void RaiseNoFilter() { throw Exception("No filter specified"); }

TMatrix KernelOf(int32_t rows, int32_t cols, const std::string& text, bool normalize) {
  TMatrix kernel(rows, cols);
  KernelFromExpression(kernel, text, normalize);
  return kernel;
}

std::string FormatParameter(double value) { return FormatDecimals(value, 4); }

TRestorationFilter SeparableFilter(const TRestorationSettings& settings, const std::string& vertical,
                                   const std::string& horizontal) {
  // A length of 1 or less means no blur along that axis.
  const bool hasVertical = settings.verticalLength > 1;
  const bool hasHorizontal = settings.horizontalLength > 1;
  if (!hasVertical && !hasHorizontal) RaiseNoFilter();
  const int32_t verticalSize = hasVertical ? KernelSizeForLength(settings.verticalLength) : 1;
  const int32_t horizontalSize = hasHorizontal ? KernelSizeForLength(settings.horizontalLength) : 1;
  TRestorationFilter filter;
  // With only a horizontal length the row kernel goes into First and Second stays empty, so Second
  // is set only when First is the vertical kernel.
  if (!hasVertical) {
    filter.first = KernelOf(1, horizontalSize, horizontal, settings.normalize);
    return filter;
  }
  filter.first = KernelOf(verticalSize, 1, vertical, settings.normalize);
  if (hasHorizontal) filter.second = KernelOf(1, horizontalSize, horizontal, settings.normalize);
  return filter;
}

TRestorationFilter MatrixFile(const TRestorationSettings& settings) {
  TRestorationFilter filter;
  filter.first.LoadFromFile(settings.fileName);
  const double sum = filter.first.Sum();
  // Dividing by the absolute sum keeps the signs of a kernel whose sum is negative; a zero sum
  // skips normalisation.
  if (settings.normalize && sum != 0) filter.first.Scale(1 / std::abs(sum));
  return filter;
}

TRestorationFilter MatrixFilter(int32_t rows, int32_t cols, const std::string& text, bool normalize) {
  // Only 1 x 1 is refused; a 1 x N or N x 1 matrix is a valid filter.
  if (rows <= 1 && cols <= 1) RaiseNoFilter();
  TRestorationFilter filter;
  filter.first = KernelOf(rows, cols, text, normalize);
  return filter;
}

}  // namespace

TMatrix TRestorationFilter::Combined() const {
  if (!second) return first;
  // The canvas is twice the product of the sizes plus one on each axis: a 5 x 1 and a 1 x 3 kernel
  // give 11 x 7.
  TMatrix impulse(2 * first.Rows() * second->Rows() + 1, 2 * first.Cols() * second->Cols() + 1);
  impulse.ClearElements();
  // For 11 x 7 the impulse is set at (6, 4).
  impulse.Set(impulse.Rows() / 2 + 1, impulse.Cols() / 2 + 1, 1);
  impulse.Filter(first);
  impulse.Filter(*second);
  return impulse;
}

int32_t KernelSizeForLength(double length) {
  if (IsWholeLength(length)) return RoundToInt(length);
  // Non-whole lengths give an odd size: 4.5 has floor 4, stays 4, plus 3 is 7; 5.5 has floor 5,
  // cleared to 4, plus 3 is also 7.
  return (TruncToInt(std::floor(length)) & ~1) + 3;
}

std::string MotionBlurExpression(double length) {
  if (length <= 1) return {};
  if (IsWholeLength(length)) return "1/" + IntToStr(RoundToInt(length));
  return "interp(0.5+" + FormatDecimals(length / 2, 3) + "-d)";
}

std::string KernelRangeText(const char* axis, int32_t size) {
  if (size < 1) return {};
  // Size 5 gives -2 ... 2 and size 4 gives -2 ... 1, so the extra element of an even size lies on
  // the negative side.
  return FormatText("%s range: [%d ; %d]", {axis, IntToStr(-(size / 2)), IntToStr((size - 1) / 2)});
}

// Radius 2 gives 2 * 2 - 1 = 3 and radius 2.5 gives 2 * 3 - 1 = 5, so the size is odd.
int32_t CircularModelSize(double radius) { return 2 * TruncToInt(std::ceil(radius)) - 1; }

std::string CircularModelExpression(double radius) { return "interp(" + FormatParameter(radius) + "-d)"; }

int32_t GaussModelSize(double spread) {
  // Spread 1 gives 5; spread 1.2 gives ceil(6) = 6, made odd as 7.
  const int32_t size = TruncToInt(std::ceil(5 * spread));
  return size % 2 == 0 ? size + 1 : size;
}

std::string GaussModelExpression(double spread) { return "exp(-(d/(" + FormatParameter(spread) + "))^2)"; }

TRestorationFilter BuildRestorationFilter(const TRestorationSettings& settings) {
  switch (settings.model) {
    case TRestorationModel::MotionBlur:
      return SeparableFilter(settings, MotionBlurExpression(settings.verticalLength),
                             MotionBlurExpression(settings.horizontalLength));
    case TRestorationModel::SeparableFilter:
      return SeparableFilter(settings, settings.verticalFilter, settings.horizontalFilter);
    case TRestorationModel::CircularBlur: {
      const int32_t size = CircularModelSize(settings.radius);
      // The circular and Gauss kernels are always normalised, whatever the normalize setting says.
      return MatrixFilter(size, size, CircularModelExpression(settings.radius), true);
    }
    case TRestorationModel::GaussBlur: {
      const int32_t size = GaussModelSize(settings.spread);
      return MatrixFilter(size, size, GaussModelExpression(settings.spread), true);
    }
    case TRestorationModel::MatrixFilter:
      return MatrixFilter(settings.rows, settings.columns, settings.matrixFilter, settings.normalize);
    case TRestorationModel::MatrixFile: return MatrixFile(settings);
    case TRestorationModel::Blind: break;
  }
  // Blind breaks out of the switch to this throw, as does any value outside the enumeration.
  throw Exception("The blind filter is estimated from the image");
}

void CheckRestorationFilter(const TRestorationFilter& filter, int32_t width, int32_t height) {
  int64_t rows = filter.first.Rows();
  int64_t cols = filter.first.Cols();
  if (filter.second) {
    // Two kernels applied in turn span r1 + r2 - 1 rows and c1 + c2 - 1 columns: 5 x 1 then 1 x 3
    // spans 5 x 3.
    rows += filter.second->Rows() - 1;
    cols += filter.second->Cols() - 1;
  }
  // Count zero means a matrix without elements, tested before the size comparison.
  if (filter.first.Count() == 0) throw Exception("The filter is empty (all its elements are zero)");
  if (rows > height || cols > width) throw Exception("The filter is larger than the image");
  double squares = 0;
  // Visits First and, when present, Second; the null entry stands for an absent Second and is
  // skipped.
  for (const TMatrix* kernel : {&filter.first, filter.second ? &*filter.second : nullptr}) {
    if (kernel == nullptr) continue;
    const double sum = kernel->SumOfSquares();
    if (!std::isfinite(sum)) throw Exception("The filter contains invalid values (not a number or infinite)");
    // Squares ends as the smallest sum of squares among the kernels, so either kernel being all
    // zero leads to the empty error, after any non-finite sum has already thrown.
    squares = kernel == &filter.first ? sum : std::min(squares, sum);
  }
  if (squares == 0) throw Exception("The filter is empty (all its elements are zero)");
}

}  // namespace pixtrel

/*
 * Turns an expression into a 16.16 fixed-point integer kernel and runs FilterBitmap with a scale
 * of 2^-16. It also builds the circular and Gaussian blurs from such kernels. The blurs first
 * reject sizes and directions that would change nothing and deliver a plain copy instead. They
 * also cap the kernel size to the image, and correct rounding so the coefficients sum to exactly
 * 65 536. The Gaussian blur over both directions runs as a separable row pass followed by a column
 * pass.
 */
#include "processing/filters/KernelExpressionFilter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"
#include "maps/Matrix.h"
#include "maps/filters/MapLines.h"
#include "maps/interpolation/KernelFromExpression.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/FilterOutput.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// 65 536 is 2^16, so a kernel value of 1.0 becomes the integer 65 536. The later scale of 1 /
// kFixedOne undoes this.
constexpr double kFixedOne = 65536;

TIntegerKernel KernelOf(int32_t rows, int32_t cols, bool normalize, const std::string& expression) {
  TMatrix values(rows, cols);
  KernelFromExpression(values, expression, normalize);
  // The origin sits at the centre of an odd kernel; for an even size it is the right or lower of
  // the two middle elements.
  TIntegerKernel kernel{{}, cols, rows, cols / 2, rows / 2};
  kernel.Coefficients.reserve(static_cast<size_t>(rows) * cols);
  // TMatrix is read with indices starting at 1, while the coefficients are stored row by row from
  // index 0.
  for (int32_t r = 1; r <= rows; ++r)
    for (int32_t c = 1; c <= cols; ++c) kernel.Coefficients.push_back(RoundToInt(values.Get(r, c) * kFixedOne));
  return kernel;
}

// Rounding each coefficient lets the sum drift from 65 536, which brightens or darkens a whole
// image; the centre coefficient takes up the difference.
void MakeSumExactlyOne(TIntegerKernel& kernel) {
  int64_t sum = 0;
  for (const int32_t k : kernel.Coefficients) sum += k;
  // A kernel whose sum is zero or negative is left as it is, with no correction.
  if (sum <= 0) return;
  // Example: coefficients that sum to 65 530 add 6 to the centre element.
  kernel.Coefficients[static_cast<size_t>(kernel.OriginY) * kernel.Width + kernel.OriginX] +=
      static_cast<int32_t>(static_cast<int64_t>(kFixedOne) - sum);
}

// The normalised kernel of a blur of Bitmap from Expression; Rows and Cols are capped to the
// image (an odd size just covering it), beyond which a kernel only adds mirrored copies of the
// same pixels.
TIntegerKernel BlurKernel(const TLinearBitmap& bitmap, int32_t rows, int32_t cols, const std::string& expression) {
  TIntegerKernel kernel =
      KernelOf(std::min(rows, bitmap.Height() | 1), std::min(cols, bitmap.Width() | 1), true, expression);
  MakeSumExactlyOne(kernel);
  return kernel;
}

void NormalisedBlur(TLinearBitmap& bitmap, int32_t rows, int32_t cols, TLinearBitmap* dest,
                    const std::string& expression) {
  FilterBitmap(bitmap, BlurKernel(bitmap, rows, cols, expression), dest, kFilterAllChannels, 0, 1 / kFixedOne);
}

std::string OneDecimal(double value) {
  std::array<char, 64> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 1);
  return std::string(digits.data(), result.ptr);
}

// The odd kernel size of a blur, at least S, computed without overflow for huge P.
int32_t OddSize(double s) {
  // Example: s = 3.2 rounds up to 4, and OR 1 gives 5. A value of 5 stays 5. Capping at 1e9 keeps
  // the conversion to int in range.
  const double capped = std::min(std::ceil(s), 1e9);
  return static_cast<int32_t>(capped) | 1;
}

void CopyInto(TLinearBitmap& source, TLinearBitmap* dest) {
  TLinearBitmap copy(source);
  // The copy lets DeliverFilterResult hand back the unchanged image the same way as a filtered
  // result, whether or not dest is given.
  DeliverFilterResult(copy, source, dest);
}

}  // namespace

void FilterWithKernelExpression(TLinearBitmap& bitmap, int32_t rows, int32_t cols, TLinearBitmap* dest, bool normalize,
                                const std::string& expression) {
  const TIntegerKernel kernel = KernelOf(rows, cols, normalize, expression);
  FilterBitmap(bitmap, kernel, dest, kFilterAllChannels, 0, 1 / kFixedOne);
}

// Example: p = 5 gives "interp(2.5-d)", so the disc's radius is half of p.
std::string CircularBlurExpression(double p) { return "interp(" + OneDecimal(p / 2) + "-d)"; }
std::string GaussBlurExpression(double p) { return "exp(-(d/(" + OneDecimal(p) + "))^2)"; }

void CircularBlur(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double p) {
  RequireByteImage(source);
  // Writing !(p > 1) also sends a NaN p to the copy.
  if (!(p > 1) || !source.HasImage()) return CopyInto(source, dest);
  const int32_t s = OddSize(p);
  // Filtering along columns needs a tall kernel, so it sets rows; filtering along rows sets cols.
  const int32_t rows = FiltersColumns(direction) ? s : 1, cols = FiltersRows(direction) ? s : 1;
  // This catches a direction that selects neither rows nor columns.
  if (rows == 1 && cols == 1) return CopyInto(source, dest);
  NormalisedBlur(source, rows, cols, dest, CircularBlurExpression(p));
}

void GaussBlur(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double p) {
  RequireByteImage(source);
  if (!(p > 0.5) || !source.HasImage() || !(FiltersRows(direction) || FiltersColumns(direction)))
    return CopyInto(source, dest);
  // The Gaussian spans 2.5 p. Example: p = 1.5 gives 3.75, rounded up to 4 and made odd as 5 taps.
  const int32_t s = OddSize(2.5 * p);
  const std::string expression = GaussBlurExpression(p);
  if (direction == kColumnsOnly) return NormalisedBlur(source, s, 1, dest, expression);
  if (direction == kRowsOnly) return NormalisedBlur(source, 1, s, dest, expression);
  // With both directions, a 1 x s row pass and an s x 1 column pass stand in for an s x s kernel.
  // Each is normalised and capped to the image on its own.
  FilterBitmapSeparable(source, BlurKernel(source, 1, s, expression), BlurKernel(source, s, 1, expression), dest, 0,
                        1 / kFixedOne);
}

}  // namespace pixtrel

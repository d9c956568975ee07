/*
 * Warps a grey or 24-bit bitmap by a projective matrix. TransformBitmap either writes straight
 * into a separate destination or, in place, builds the result in a temporary bitmap and moves it
 * over the source only at the end. TransformInto inverts the matrix first and sizes the
 * destination, either keeping it or fitting the transformed corners. It then copies the palette
 * and fills the background. Rows run in parallel: ProjectRow finds each row's source positions and
 * BlendRow makes its pixels. The matrix and box checks raise before the destination is allocated,
 * and Offset is written only after every row is done.
 */
#include "processing/geometry/ProjectiveTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"
#include "processing/geometry/ProjectiveRowBlend.h"
#include "processing/geometry/ProjectiveRowPoints.h"

namespace pixtrel {

namespace {

constexpr char kInvalidTransformation[] = "Invalid transformation";
// Offsets stay well inside int32 so that x + offset cannot overflow.
constexpr double kMaxOffset = 1 << 30;

// Indexed 8-bit qualifies only when IsGrayScale holds; any other format makes TransformInto raise.
bool CanTransform(const TLinearBitmap& bitmap) {
  return bitmap.PixelFormat() == TPixelFormat::Bgr24 ||
         (bitmap.PixelFormat() == TPixelFormat::Indexed8 && bitmap.IsGrayScale());
}

// A point and the denominator of its image, before dividing.
struct TProjection {
  double x, y, d;
};

// The numerators and the denominator are kept apart so that callers can test the denominator
// before dividing; under the identity, point (3, 5) gives {3, 5, 1}.
TProjection Project(const TProjectiveMatrix& m, double x, double y) {
  return {x * m[0] + y * m[1] + m[2], x * m[3] + y * m[4] + m[5], x * m[6] + y * m[7] + m[8]};
}

// The four corner pixels' images; raises when one has no finite image.
void TransformedCorners(const TLinearBitmap& source, const TProjectiveMatrix& matrix, std::array<double, 4>& xs,
                        std::array<double, 4>& ys) {
  const double right = source.Width() - 1, bottom = source.Height() - 1;
  const double corners[4][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
  for (size_t i = 0; i < 4; ++i) {
    const TProjection p = Project(matrix, corners[i][0], corners[i][1]);
    // A zero or non-finite denominator puts the corner at the horizon; the quotients are checked
    // as well, because a tiny denominator can overflow them to infinity.
    if (p.d == 0 || !std::isfinite(p.d)) throw Exception(kInvalidTransformation);
    xs[i] = p.x / p.d;
    ys[i] = p.y / p.d;
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) throw Exception(kInvalidTransformation);
  }
}

// Smallest and largest of the four, or the second smallest and second largest.
std::pair<double, double> Extent(std::array<double, 4> values, bool dropOutermost) {
  // Values is a copy, so sorting leaves the caller's array alone. With corner x values -3, 10, 40
  // and 52, the full extent is (-3, 52) and the cropped one is (10, 40).
  std::sort(values.begin(), values.end());
  return dropOutermost ? std::pair{values[1], values[2]} : std::pair{values[0], values[3]};
}

int32_t CheckedSide(double low, double high) {
  // The negated comparison also raises when side is NaN. Example: low -10.4 and high 20.2 give
  // ceil(30.6) = 31 pixels.
  const double side = std::ceil(high - low);
  if (!(side <= kMaxTransformSide)) throw Exception(kInvalidTransformation);
  // A box without extent (a one-pixel-wide source under the identity) still keeps one pixel.
  return std::max(static_cast<int32_t>(side), 1);
}

int32_t CheckedOffset(double low) {
  // Rounds half to even, so -10.5 becomes -10 and 2.5 becomes 2; the negated test below also
  // rejects NaN.
  const double rounded = RoundHalfEven(low);
  if (!(std::abs(rounded) <= kMaxOffset)) throw Exception(kInvalidTransformation);
  return static_cast<int32_t>(rounded);
}

// Sizes Dest from the transformed corners and sets Offset.
void AllocateBox(const TLinearBitmap& source, TLinearBitmap& dest, const TProjectiveMatrix& matrix,
                 TTransformOffset& offset, bool dropOutermost) {
  std::array<double, 4> xs{}, ys{};
  // Everything that can raise runs before Allocate, so a failing box leaves Dest and Offset as
  // they were.
  TransformedCorners(source, matrix, xs, ys);
  const auto [minX, maxX] = Extent(xs, dropOutermost);
  const auto [minY, maxY] = Extent(ys, dropOutermost);
  const int32_t width = CheckedSide(minX, maxX), height = CheckedSide(minY, maxY);
  const TTransformOffset boxOffset{CheckedOffset(minX), CheckedOffset(minY)};
  dest.Allocate(width, height, source.PixelFormat());
  offset = boxOffset;
}

void TransformInto(const TLinearBitmap& source, TLinearBitmap& dest, const TProjectiveMatrix& matrix,
                   TTransformOffset& offset, int64_t background, TTransformMode mode) {
  if (!CanTransform(source)) RaiseUnsupportedPixelFormat();
  // Inverting before Dest is touched means a singular matrix raises with Dest unchanged; rows
  // sample through the inverse, asking where each destination pixel came from.
  const TProjectiveMatrix inverse = InvertedMatrix(matrix);
  TTransformOffset placed{};
  // KeepSize leaves Placed at (0, 0) and reallocates Dest only when it is empty or has another
  // pixel format.
  if (mode == TTransformMode::KeepSize) {
    if (!dest.HasImage())
      dest.Allocate(source.Width(), source.Height(), source.PixelFormat());
    else if (dest.PixelFormat() != source.PixelFormat())
      dest.Allocate(dest.Width(), dest.Height(), source.PixelFormat());
  } else {
    AllocateBox(source, dest, matrix, placed, mode == TTransformMode::CroppedBox);
  }
  if (source.Palette()) std::copy_n(source.Palette(), kPaletteEntryCount, dest.Palette());
  // A negative Background means no fill, so destination pixels that map outside keep whatever Dest
  // already held.
  if (background >= 0) dest.FillColor(static_cast<TColor>(background));
  const std::vector<const uint8_t*> rows = RowPointers(source);
  const TBlendSource blendSource{rows, source.Width(), source.PixelSize()};
  ParallelFor(
      0, dest.Height() - 1,
      [&](int32_t y) {
        // Each worker thread keeps its own point buffers across rows and calls, so concurrent rows
        // share no scratch state.
        thread_local TRowSourcePoints points;
        // Row y lies at y + Placed.y in transformed coordinates; Placed.x is added to every column
        // index inside ProjectRow.
        const TRowProjection projection{static_cast<double>(y) + placed.y, static_cast<double>(placed.x),
                                        source.Width(), source.Height()};
        ProjectRow(inverse, projection, dest.Width(), points);
        BlendRow(blendSource, points, dest.Width(), dest.Row(y));
      },
      8);
  offset = placed;
}

}  // namespace

TProjectiveMatrix InvertedMatrix(const TProjectiveMatrix& m) {
  const TProjectiveMatrix adjugate{m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                                   m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                                   m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  // Expands along the first row: each entry of m is multiplied by its cofactor, which the adjugate
  // holds transposed at indices 0, 3 and 6.
  const double determinant = m[0] * adjugate[0] + m[1] * adjugate[3] + m[2] * adjugate[6];
  if (determinant == 0 || !std::isfinite(determinant)) throw Exception(kInvalidTransformation);
  TProjectiveMatrix inverse{};
  // Each entry is checked on its own, because a determinant close to zero can pass the test above
  // yet still overflow some quotients.
  for (size_t i = 0; i < inverse.size(); ++i) {
    inverse[i] = adjugate[i] / determinant;
    if (!std::isfinite(inverse[i])) throw Exception(kInvalidTransformation);
  }
  return inverse;
}

void TransformBitmap(TLinearBitmap& source, TLinearBitmap* dest, const TProjectiveMatrix& matrix,
                     TTransformOffset& offset, int64_t background, TTransformMode mode) {
  // With a separate Dest, the source is only read and is never modified.
  if (dest != nullptr && dest != &source) {
    TransformInto(source, *dest, matrix, offset, background, mode);
    return;
  }
  // In place: the new pixels are made aside and taken over only at the end.
  TLinearBitmap result;
  // Copying Source into Result and forcing KeepSize lands the warp on the old picture. With a fill
  // colour, Result stays empty and Mode does its own sizing.
  if (background < 0) {
    result = source;  // uncovered pixels keep the old picture
    mode = TTransformMode::KeepSize;
  }
  TransformInto(source, result, matrix, offset, background, mode);
  // This line is reached only when TransformInto returns, so any raise leaves Source's pixels
  // untouched.
  source.MoveFrom(result);
}

}  // namespace pixtrel

#include "processing/lens/LensCorrectionTransform.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/PixelRounding.h"

namespace pixtrel {

namespace {

// The inverse divides an offset at relative squared radius R2 by 1 - K r^2 / (1 - K r^2)^2.
// Strong lenses reach the model's poles; no division there may be by zero (the row loops check
// the floating-point flags), so the limits are taken explicitly: where 1 - K r^2 is 0 the divisor
// is minus infinity (the point goes to the centre), and an offset divided by a divisor of 0 lies
// far outside the image (kFar, with the offset's sign; 0 stays 0).
constexpr double kFar = 1e300;

inline double InverseDivisor(double k, double r2) {
  const double forward = 1 - k * r2;
  const double squared = forward * forward;
  if (squared == 0) return -std::numeric_limits<double>::infinity();
  return 1 - k * r2 / squared;
}

inline double InverseOffset(double offset, double divisor) {
  if (divisor == 0) return offset > 0 ? kFar : offset < 0 ? -kFar : 0;
  return offset / divisor;
}

// The row's constants for the vector path.
struct TRowConstants {
  double centerX, centerY, invDiagonal, k, dy, yPart;
  int32_t sourceWidth, sourceHeight;
};

// SamplePosition on four positions of one axis: clamped bases and fractions as int32.
__attribute__((target("avx2"))) inline void AxisLanes(__m256d position, int32_t length, __m128i& base,
                                                      __m128i& fraction) {
  const __m256d zero = _mm256_setzero_pd(), last = _mm256_set1_pd(length - 1);
  const __m256d noFraction = _mm256_set1_pd(4503599627370496.0);     // 2^52: adding it rounds
  const __m256d inside = _mm256_cmp_pd(position, zero, _CMP_GE_OQ);  // false for no number
  const __m256d beyond = _mm256_cmp_pd(position, last, _CMP_GE_OQ);
  const __m256d floor = _mm256_floor_pd(position);
  const __m256d scaled = _mm256_mul_pd(_mm256_sub_pd(position, floor), _mm256_set1_pd(256));
  const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(scaled, noFraction), noFraction);
  __m256d b = _mm256_blendv_pd(zero, floor, inside);
  __m256d f = _mm256_blendv_pd(zero, rounded, inside);
  b = _mm256_blendv_pd(b, _mm256_set1_pd(length - 2), beyond);
  f = _mm256_blendv_pd(f, _mm256_set1_pd(256), beyond);
  base = _mm256_cvttpd_epi32(b);
  fraction = _mm256_cvttpd_epi32(f);
}

// InverseOffset in four lanes.
__attribute__((target("avx2"))) inline __m256d OffsetLanes(__m256d offset, __m256d divisor) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1);
  const __m256d atZero = _mm256_cmp_pd(divisor, zero, _CMP_EQ_OQ);
  const __m256d quotient = _mm256_div_pd(offset, _mm256_blendv_pd(divisor, one, atZero));
  __m256d far = _mm256_blendv_pd(_mm256_set1_pd(-kFar), _mm256_set1_pd(kFar), _mm256_cmp_pd(offset, zero, _CMP_GT_OQ));
  far = _mm256_blendv_pd(far, zero, _mm256_cmp_pd(offset, zero, _CMP_EQ_OQ));
  return _mm256_blendv_pd(quotient, far, atZero);
}

// Four pixels at a time, the same operations in the same order as the scalar row (so the same
// bits); the rest one at a time.
__attribute__((target("avx2"))) void SampleRowAvx2(const TRowConstants& c, int32_t width,
                                                   std::vector<TSamplePosition>& positions) {
  const __m256d centerX = _mm256_set1_pd(c.centerX), centerY = _mm256_set1_pd(c.centerY);
  const __m256d invDiagonal = _mm256_set1_pd(c.invDiagonal), k = _mm256_set1_pd(c.k);
  const __m256d one = _mm256_set1_pd(1), dy = _mm256_set1_pd(c.dy), yPart = _mm256_set1_pd(c.yPart);
  const __m256d zero = _mm256_setzero_pd();
  const __m256d minusInfinity = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
  int32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m256d columns = _mm256_set_pd(x + 3, x + 2, x + 1, x);
    const __m256d dx = _mm256_sub_pd(columns, centerX);
    const __m256d scaled = _mm256_mul_pd(dx, invDiagonal);
    const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(scaled, scaled), yPart);
    const __m256d kr2 = _mm256_mul_pd(k, r2);
    const __m256d forward = _mm256_sub_pd(one, kr2);
    const __m256d squared = _mm256_mul_pd(forward, forward);
    const __m256d pole = _mm256_cmp_pd(squared, zero, _CMP_EQ_OQ);
    const __m256d divisor = _mm256_blendv_pd(
        _mm256_sub_pd(one, _mm256_div_pd(kr2, _mm256_blendv_pd(squared, one, pole))), minusInfinity, pole);
    const __m256d sx = _mm256_add_pd(OffsetLanes(dx, divisor), centerX);
    const __m256d sy = _mm256_add_pd(OffsetLanes(dy, divisor), centerY);
    __m128i column, fracX, row, fracY;
    AxisLanes(sx, c.sourceWidth, column, fracX);
    AxisLanes(sy, c.sourceHeight, row, fracY);
    // Transpose the four lanes of column, row, fracX, fracY into four positions.
    const __m128i cr01 = _mm_unpacklo_epi32(column, row), cr23 = _mm_unpackhi_epi32(column, row);
    const __m128i f01 = _mm_unpacklo_epi32(fracX, fracY), f23 = _mm_unpackhi_epi32(fracX, fracY);
    auto* out = reinterpret_cast<__m128i*>(positions.data() + x);
    _mm_storeu_si128(out, _mm_unpacklo_epi64(cr01, f01));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi64(cr01, f01));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi64(cr23, f23));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi64(cr23, f23));
  }
  for (; x < width; ++x) {
    const double dx = x - c.centerX;
    const double r2 = (dx * c.invDiagonal) * (dx * c.invDiagonal) + c.yPart;
    const double divisor = InverseDivisor(c.k, r2);
    positions[static_cast<size_t>(x)] =
        SamplePosition(InverseOffset(dx, divisor) + c.centerX, InverseOffset(c.dy, divisor) + c.centerY, c.sourceWidth,
                       c.sourceHeight);
  }
}

}  // namespace

TLensCorrectionTransform::TLensCorrectionTransform(int32_t width, int32_t height)
    : TBitmapTransformLookup(width, height, width, height),
      invDiagonal_(1 / std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height)) {}

TPointD TLensCorrectionTransform::Transform(TPointD point) const {
  const double dx = point.x - centerX_, dy = point.y - centerY_;
  const double r2 = (dx * invDiagonal_) * (dx * invDiagonal_) + (dy * invDiagonal_) * (dy * invDiagonal_);
  return {dx * (1 - kx_ * r2) + centerX_, dy * (1 - ky_ * r2) + centerY_};
}

TPointD TLensCorrectionTransform::InverseTransform(TPointD point) const {
  const double dx = point.x - centerX_, dy = point.y - centerY_;
  const double r2 = (dx * invDiagonal_) * (dx * invDiagonal_) + (dy * invDiagonal_) * (dy * invDiagonal_);
  return {InverseOffset(dx, InverseDivisor(kx_, r2)) + centerX_, InverseOffset(dy, InverseDivisor(ky_, r2)) + centerY_};
}

// InverseTransform along a row, without a virtual call per pixel.
void TLensCorrectionTransform::SampleRow(int32_t y, std::vector<TSamplePosition>& positions) const {
  const int32_t width = DestWidth();
  positions.resize(static_cast<size_t>(width));
  const double dy = y - centerY_;
  const double yPart = (dy * invDiagonal_) * (dy * invDiagonal_);
  // The program sets both strengths alike: then one divisor serves both axes.
  const bool sameStrength = kx_ == ky_;
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (sameStrength && hasAvx2) {
    SampleRowAvx2({centerX_, centerY_, invDiagonal_, kx_, dy, yPart, SourceWidth(), SourceHeight()}, width, positions);
    return;
  }
  for (int32_t x = 0; x < width; ++x) {
    const double dx = x - centerX_;
    const double r2 = (dx * invDiagonal_) * (dx * invDiagonal_) + yPart;
    const double divisorX = InverseDivisor(kx_, r2);
    const double divisorY = sameStrength ? divisorX : InverseDivisor(ky_, r2);
    positions[static_cast<size_t>(x)] = SamplePosition(
        InverseOffset(dx, divisorX) + centerX_, InverseOffset(dy, divisorY) + centerY_, SourceWidth(), SourceHeight());
  }
}

}  // namespace pixtrel

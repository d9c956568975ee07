/*
 * Maps each pixel of a destination row back through a projective matrix. With x = column + offsetX
 * and y = destY, it forms nx = m0 x + m1 y + m2, ny = m3 x + m4 y + m5 and d = m6 x + m7 y + m8.
 * The point (nx / d, ny / d) is stored as integer column and row plus fractions u and v, with a
 * flag for whether it lies in [0, width) x [0, height). ProjectRow resizes the arrays, then on
 * AVX2 processors fills four pixels per step and the rest one at a time. Both paths give the same
 * values for inside points, the only ones BlendRow reads.
 */
#include "processing/geometry/ProjectiveRowPoints.h"

#include <immintrin.h>

#include <algorithm>

namespace pixtrel {

namespace {

// A negative denominator turns the signs, so the range test needs no second case.
[[gnu::always_inline]] inline bool SourceCoordinate(double numerator, double d, int32_t length, int32_t& index,
                                                    double& fraction) {
  if (d < 0) {
    numerator = -numerator;
    d = -d;
  }
  // Comparing Numerator with Length x D, not the quotient, rejects NaN (both tests are written as
  // negations) and divides only for points already inside.
  if (!(numerator >= 0) || !(numerator < length * d)) return false;
  const double position = numerator / d;
  // The quotient can round up to Length even though the test passed, so the index is clamped to
  // the last pixel.
  index = std::min(static_cast<int32_t>(position), length - 1);
  fraction = position - index;
  return true;
}

// Pixels From .. Count - 1, one at a time.
void ProjectPixels(const TProjectiveMatrix& m, const TRowProjection& p, int32_t from, int32_t count,
                   TRowSourcePoints& points) {
  // The row's terms are fixed for the whole row. Each sum is added left to right, the order the
  // vector lanes repeat.
  const double rowX = p.destY * m[1], rowY = p.destY * m[4], rowD = p.destY * m[7];
  for (int32_t i = from; i < count; ++i) {
    const size_t at = static_cast<size_t>(i);
    const double x = static_cast<double>(i) + p.offsetX;
    const double nx = x * m[0] + rowX + m[2], ny = x * m[3] + rowY + m[5], d = x * m[6] + rowD + m[8];
    // A point that fails may leave row, column, u or v unwritten; their old values stay and are
    // read only where Inside holds.
    points.inside[at] = d != 0 && SourceCoordinate(nx, d, p.sourceWidth, points.column[at], points.u[at]) &&
                        SourceCoordinate(ny, d, p.sourceHeight, points.row[at], points.v[at]);
  }
}

// Four pixels per step in the lanes of 256-bit registers, each lane doing the scalar steps in
// the same order (no fused multiply-add), so every lane's result is the scalar one.
__attribute__((target("avx2"))) void ProjectRowAvx2(const TProjectiveMatrix& m, const TRowProjection& p, int32_t count,
                                                    TRowSourcePoints& points) {
  const __m256d m0 = _mm256_set1_pd(m[0]), m2 = _mm256_set1_pd(m[2]), m3 = _mm256_set1_pd(m[3]);
  const __m256d m5 = _mm256_set1_pd(m[5]), m6 = _mm256_set1_pd(m[6]), m8 = _mm256_set1_pd(m[8]);
  const __m256d rowX = _mm256_set1_pd(p.destY * m[1]), rowY = _mm256_set1_pd(p.destY * m[4]);
  const __m256d rowD = _mm256_set1_pd(p.destY * m[7]), offsetX = _mm256_set1_pd(p.offsetX);
  const __m256d width = _mm256_set1_pd(p.sourceWidth), height = _mm256_set1_pd(p.sourceHeight);
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1), signBit = _mm256_set1_pd(-0.0);
  const __m128i lastColumn = _mm_set1_epi32(p.sourceWidth - 1), lastRow = _mm_set1_epi32(p.sourceHeight - 1);
  const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d x = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(i), laneIndex)), offsetX);
    __m256d nx = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, m0), rowX), m2);
    __m256d ny = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, m3), rowY), m5);
    __m256d d = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, m6), rowD), m8);
    // Ordered less-than leaves a NaN d unflipped, and the sign-bit XOR negates exactly the lanes
    // whose d is negative.
    const __m256d flip = _mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_LT_OQ), signBit);
    nx = _mm256_xor_pd(nx, flip);
    ny = _mm256_xor_pd(ny, flip);
    d = _mm256_xor_pd(d, flip);
    // A zero or NaN denominator fails these tests as the scalar path's checks do.
    const __m256d insideX =
        _mm256_and_pd(_mm256_cmp_pd(nx, zero, _CMP_GE_OQ), _mm256_cmp_pd(nx, _mm256_mul_pd(width, d), _CMP_LT_OQ));
    const __m256d insideY =
        _mm256_and_pd(_mm256_cmp_pd(ny, zero, _CMP_GE_OQ), _mm256_cmp_pd(ny, _mm256_mul_pd(height, d), _CMP_LT_OQ));
    const __m256d inside = _mm256_and_pd(insideX, insideY);
    // Lanes outside divide 0 by 1, so no lane can overflow or divide by zero.
    d = _mm256_blendv_pd(one, d, inside);
    const __m256d px = _mm256_div_pd(_mm256_and_pd(nx, inside), d);
    const __m256d py = _mm256_div_pd(_mm256_and_pd(ny, inside), d);
    // Truncation toward zero and the clamp match the scalar static_cast and std::min.
    const __m128i column = _mm_min_epi32(_mm256_cvttpd_epi32(px), lastColumn);
    const __m128i row = _mm_min_epi32(_mm256_cvttpd_epi32(py), lastRow);
    const size_t at = static_cast<size_t>(i);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(points.column.data() + at), column);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(points.row.data() + at), row);
    _mm256_storeu_pd(points.u.data() + at, _mm256_sub_pd(px, _mm256_cvtepi32_pd(column)));
    _mm256_storeu_pd(points.v.data() + at, _mm256_sub_pd(py, _mm256_cvtepi32_pd(row)));
    const int lanes = _mm256_movemask_pd(inside);
    // Bit Lane of the mask is that lane's inside flag.
    for (int32_t lane = 0; lane < 4; ++lane) points.inside[at + static_cast<size_t>(lane)] = (lanes >> lane) & 1;
  }
  // The count mod 4 remaining pixels.
  ProjectPixels(m, p, i, count, points);
}

}  // namespace

void TRowSourcePoints::Resize(int32_t count) {
  const size_t size = static_cast<size_t>(count);
  inside.resize(size);
  column.resize(size);
  row.resize(size);
  u.resize(size);
  v.resize(size);
}

void ProjectRowScalar(const TProjectiveMatrix& inverse, const TRowProjection& projection, int32_t count,
                      TRowSourcePoints& points) {
  points.Resize(count);
  ProjectPixels(inverse, projection, 0, count, points);
}

void ProjectRow(const TProjectiveMatrix& inverse, const TRowProjection& projection, int32_t count,
                TRowSourcePoints& points) {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  // The arrays must have Count entries before either path writes them by index.
  points.Resize(count);
  if (hasAvx2)
    ProjectRowAvx2(inverse, projection, count, points);
  else
    ProjectPixels(inverse, projection, 0, count, points);
}

}  // namespace pixtrel

/*
 * Fills one destination row of a projective warp from the source points ProjectRow stored per
 * pixel: an inside flag, the top-left neighbour's column and row, and fractions u and v. BlendRow
 * tests for AVX2 once. Its colour path blends one pixel's three channels in four double lanes, and
 * its grey path blends four pixels at once. Both send edge pixels to BlendPixel so their bytes
 * match BlendRowScalar. A pixel whose point is not inside is never written and keeps what the row
 * held.
 */
#include "processing/geometry/ProjectiveRowBlend.h"

#include <immintrin.h>

#include <cstring>

#include "base/PixelRounding.h"

namespace pixtrel {

namespace {

// Adding 2^52 to a value in [0, 2^52) pushes out every fraction bit, so under the default rounding
// mode the addition rounds ties to even. Subtracting it again gives the rounded value: 2.5 becomes
// 2 and 3.5 becomes 4. Blends of bytes lie within 0 .. 255, never negative.
constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52, as in RoundHalfEvenNonNegative

// Whether point X has all four neighbours.
inline bool Interior(const TBlendSource& source, const TRowSourcePoints& points, size_t x) {
  return points.column[x] < source.width - 1 && points.row[x] < static_cast<int32_t>(source.rows.size()) - 1;
}

template <int32_t Channels>
inline void BlendPixel(const TBlendSource& source, const TRowSourcePoints& points, size_t x, uint8_t* out) {
  const int32_t column = points.column[x], row = points.row[x];
  const uint8_t* top = source.rows[static_cast<size_t>(row)] + column * Channels;
  // A point in the last column or last row has no right or lower neighbour, so the pixel at
  // (column, row) is copied as it is.
  if (!Interior(source, points, x)) {
    for (int32_t c = 0; c < Channels; ++c) out[c] = top[c];
    return;
  }
  const uint8_t* bottom = source.rows[static_cast<size_t>(row + 1)] + column * Channels;
  const double u = points.u[x], v = points.v[x];
  for (int32_t c = 0; c < Channels; ++c) {
    // Example: u = 0.5, v = 0, with top-left 10 and top-right 11, gives 10.5, which rounds to 10.
    const double upper = (1 - u) * top[c] + u * top[c + Channels];
    const double lower = (1 - u) * bottom[c] + u * bottom[c + Channels];
    out[c] = static_cast<uint8_t>(RoundHalfEvenNonNegative((1 - v) * upper + v * lower));
  }
}

template <int32_t Channels>
void ScalarRow(const TBlendSource& source, const TRowSourcePoints& points, int32_t count, uint8_t* out) {
  for (size_t x = 0; x < static_cast<size_t>(count); ++x, out += Channels)
    if (points.inside[x]) BlendPixel<Channels>(source, points, x, out);
}

// Four bytes at Pixel as doubles.
__attribute__((target("avx2"))) inline __m256d FourBytes(const uint8_t* pixel) {
  int32_t bytes;
  // memcpy makes the unaligned four-byte read well defined; four bytes must be readable from
  // Pixel.
  std::memcpy(&bytes, pixel, sizeof bytes);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

// (1 - v)((1 - u) a + u b) + v((1 - u) c + u d) in each lane, rounded halves to even and packed
// to four bytes.
__attribute__((target("avx2"))) inline uint32_t BlendLanes(__m256d u, __m256d v, __m256d a, __m256d b, __m256d c,
                                                           __m256d d) {
  const __m256d one = _mm256_set1_pd(1), noFraction = _mm256_set1_pd(kNoFractionBits);
  const __m256d restU = _mm256_sub_pd(one, u), restV = _mm256_sub_pd(one, v);
  const __m256d upper = _mm256_add_pd(_mm256_mul_pd(restU, a), _mm256_mul_pd(u, b));
  const __m256d lower = _mm256_add_pd(_mm256_mul_pd(restU, c), _mm256_mul_pd(u, d));
  const __m256d value = _mm256_add_pd(_mm256_mul_pd(restV, upper), _mm256_mul_pd(v, lower));
  const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(value, noFraction), noFraction);
  // The lanes already hold whole numbers, so this conversion changes no value. The two saturating
  // packs narrow to 16 and then 8 bits, leaving lane 0 in the lowest byte.
  __m128i words = _mm256_cvtpd_epi32(rounded);
  words = _mm_packus_epi32(words, words);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// Colour: the three channels (and a spare byte) of one pixel in the four lanes. A pixel whose
// four-byte reads would pass the end of a source row goes the scalar way.
__attribute__((target("avx2"))) void ColorRowAvx2(const TBlendSource& source, const TRowSourcePoints& points,
                                                  int32_t count, uint8_t* out) {
  for (size_t x = 0; x < static_cast<size_t>(count); ++x, out += 3) {
    if (!points.inside[x]) continue;
    const int32_t column = points.column[x], row = points.row[x];
    // The read at top + 3 ends at byte 3 column + 6, inside the row only for column <= width - 3.
    // With width 10, column 7 reads bytes 21 .. 27 of 30, while column 8 would reach byte 30.
    if (!Interior(source, points, x) || column > source.width - 3) {
      BlendPixel<3>(source, points, x, out);
      continue;
    }
    const uint8_t* top = source.rows[static_cast<size_t>(row)] + column * 3;
    const uint8_t* bottom = source.rows[static_cast<size_t>(row + 1)] + column * 3;
    // All four lanes share u and v; lane 3 blends a byte of the next pixel and is dropped.
    const uint32_t bytes = BlendLanes(_mm256_set1_pd(points.u[x]), _mm256_set1_pd(points.v[x]), FourBytes(top),
                                      FourBytes(top + 3), FourBytes(bottom), FourBytes(bottom + 3));
    std::memcpy(out, &bytes, 3);  // the next pixel may be one left as it is
  }
}

// Grey: four pixels in the four lanes when all four are inside with all neighbours.
__attribute__((target("avx2"))) void GrayRowAvx2(const TBlendSource& source, const TRowSourcePoints& points,
                                                 int32_t count, uint8_t* out) {
  size_t x = 0;
  for (; x + 4 <= static_cast<size_t>(count); x += 4) {
    bool allInterior = true;
    // One edge or outside pixel sends the whole group of four through the scalar blend.
    for (size_t i = x; i < x + 4; ++i) allInterior = allInterior && points.inside[i] && Interior(source, points, i);
    if (!allInterior) {
      for (size_t i = x; i < x + 4; ++i)
        if (points.inside[i]) BlendPixel<1>(source, points, i, out + i);
      continue;
    }
    int32_t a[4], b[4], c[4], d[4];
    for (size_t i = 0; i < 4; ++i) {
      const uint8_t* top = source.rows[static_cast<size_t>(points.row[x + i])] + points.column[x + i];
      const uint8_t* bottom = source.rows[static_cast<size_t>(points.row[x + i] + 1)] + points.column[x + i];
      a[i] = top[0];
      b[i] = top[1];
      c[i] = bottom[0];
      d[i] = bottom[1];
    }
    const auto lanes = [](const int32_t* values) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values)); };
    // Grey pixels are consecutive, so u and v load straight from the point arrays; only the
    // neighbours a .. d had to be gathered.
    const uint32_t bytes = BlendLanes(_mm256_loadu_pd(points.u.data() + x), _mm256_loadu_pd(points.v.data() + x),
                                      _mm256_cvtepi32_pd(lanes(a)), _mm256_cvtepi32_pd(lanes(b)),
                                      _mm256_cvtepi32_pd(lanes(c)), _mm256_cvtepi32_pd(lanes(d)));
    std::memcpy(out + x, &bytes, sizeof bytes);
  }
  // The last count mod 4 pixels go one at a time.
  for (; x < static_cast<size_t>(count); ++x)
    if (points.inside[x]) BlendPixel<1>(source, points, x, out + x);
}

}  // namespace

// Any channel count other than 3 takes the grey path.
void BlendRowScalar(const TBlendSource& source, const TRowSourcePoints& points, int32_t count, uint8_t* out) {
  (source.channels == 3 ? ScalarRow<3> : ScalarRow<1>)(source, points, count, out);
}

void BlendRow(const TBlendSource& source, const TRowSourcePoints& points, int32_t count, uint8_t* out) {
  // Tested once, on the first call.
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (!hasAvx2) return BlendRowScalar(source, points, count, out);
  (source.channels == 3 ? ColorRowAvx2 : GrayRowAvx2)(source, points, count, out);
}

}  // namespace pixtrel

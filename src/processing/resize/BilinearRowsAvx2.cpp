#include "processing/resize/BilinearRowsAvx2.h"

#include <immintrin.h>

#include <cstring>

namespace pixtrel {

namespace {

constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52, as in RoundHalfEvenNonNegative

// The four bytes at Pixel (a colour pixel and the next byte) as doubles.
__attribute__((target("avx2"))) inline __m256d PlainSamples(const uint8_t* pixel) {
  int32_t bytes;
  std::memcpy(&bytes, pixel, sizeof bytes);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

// The grey samples at four columns of Row as doubles.
__attribute__((target("avx2"))) inline __m256d GraySamples(const uint8_t* row, int32_t a, int32_t b, int32_t c,
                                                           int32_t d) {
  return _mm256_cvtepi32_pd(_mm_setr_epi32(row[a], row[b], row[c], row[d]));
}

// ((w0 a + w1 b) + w2 c) + w3 d in every lane.
__attribute__((target("avx2"))) inline __m256d WeightedSum(const double (&w)[4], __m256d a, __m256d b, __m256d c,
                                                           __m256d d) {
  __m256d sum = _mm256_mul_pd(_mm256_set1_pd(w[0]), a);
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(w[1]), b));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(w[2]), c));
  return _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(w[3]), d));
}

// Rounded (halves to even) non-negative values below 2^31 packed to four saturated bytes.
__attribute__((target("avx2"))) inline uint32_t RoundedBytes(__m256d values) {
  const __m256d noFraction = _mm256_set1_pd(kNoFractionBits);
  const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(values, noFraction), noFraction);
  __m128i words = _mm256_cvtpd_epi32(rounded);
  words = _mm_packus_epi32(words, words);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

}  // namespace

bool HasBilinearRowsAvx2() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}

int32_t ColorRowVectorColumns(const std::vector<TAxisSample>& columns, int32_t sourceWidth) {
  // The last destination pixel's fourth byte would fall outside the row; so would a read at
  // the last source pixel. Columns only grow along the row.
  int32_t count = 0;
  const int32_t limit = static_cast<int32_t>(columns.size()) - 1;
  while (count < limit && columns[static_cast<size_t>(count)].upper < sourceWidth - 1) ++count;
  return count;
}

__attribute__((target("avx2"))) void BilinearColorRowAvx2(const uint8_t* top, const uint8_t* bottom,
                                                          const TAxisSample* columns, int32_t count, double fy,
                                                          uint8_t* out) {
  const double restY = 1 - fy;
  for (int32_t x = 0; x < count; ++x, out += 3) {
    const TAxisSample& column = columns[x];
    const double fx = column.fraction, restX = 1 - fx;
    const double weights[4] = {restX * restY, fx * restY, restX * fy, fx * fy};
    const uint8_t *topLeft = top + column.lower * 3, *topRight = top + column.upper * 3;
    const uint8_t *bottomLeft = bottom + column.lower * 3, *bottomRight = bottom + column.upper * 3;
    const uint32_t bytes = RoundedBytes(WeightedSum(weights, PlainSamples(topLeft), PlainSamples(topRight),
                                                    PlainSamples(bottomLeft), PlainSamples(bottomRight)));
    std::memcpy(out, &bytes, sizeof bytes);  // the fourth byte is the next pixel's, written after
  }
}

__attribute__((target("avx2"))) void BilinearGrayRowAvx2(const uint8_t* top, const uint8_t* bottom,
                                                         const TAxisSample* columns, int32_t count, double fy,
                                                         uint8_t* out) {
  const __m256d one = _mm256_set1_pd(1), rowLower = _mm256_set1_pd(fy), rowUpper = _mm256_set1_pd(1 - fy);
  int32_t x = 0;
  for (; x + 4 <= count; x += 4, out += 4) {
    const TAxisSample* s = columns + x;
    const __m256d fx = _mm256_setr_pd(s[0].fraction, s[1].fraction, s[2].fraction, s[3].fraction);
    const __m256d restX = _mm256_sub_pd(one, fx);
    const __m256d topLeft = GraySamples(top, s[0].lower, s[1].lower, s[2].lower, s[3].lower);
    const __m256d topRight = GraySamples(top, s[0].upper, s[1].upper, s[2].upper, s[3].upper);
    const __m256d bottomLeft = GraySamples(bottom, s[0].lower, s[1].lower, s[2].lower, s[3].lower);
    const __m256d bottomRight = GraySamples(bottom, s[0].upper, s[1].upper, s[2].upper, s[3].upper);
    __m256d sum = _mm256_mul_pd(_mm256_mul_pd(restX, rowUpper), topLeft);
    sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(fx, rowUpper), topRight));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(restX, rowLower), bottomLeft));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(fx, rowLower), bottomRight));
    const uint32_t bytes = RoundedBytes(sum);
    std::memcpy(out, &bytes, sizeof bytes);
  }
}

}  // namespace pixtrel

#pragma once
// ClampByteQuick (PixelRounding.h) in AVX2 lanes, for loops that turn doubles into bytes 16 at a
// time. Callers compile these into functions with gnu::target("avx2") and check the processor
// first (ProcessorFeatures.h).
#include <immintrin.h>

#include <cstdint>

namespace pixtrel {

// Bytes 4 Group ... 4 Group + 3 of Bytes (Group 0 ... 3) as four doubles.
[[gnu::target("avx2")]] inline __m256d ByteQuarterToDoubles(__m128i bytes, int32_t group) {
  switch (group) {
    case 0: return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(bytes));
    case 1: return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 4)));
    case 2: return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 8)));
    default: return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 12)));
  }
}

// ClampByteQuick of four values, as 32-bit integers 0 ... 255: max (NaN gives its second
// operand, 0) and min are its two selections, and the conversion rounds in the current rounding
// mode as its addition of 2^52 does.
[[gnu::target("avx2")]] inline __m128i ClampByteLanes(__m256d value) {
  const __m256d low = _mm256_max_pd(value, _mm256_setzero_pd());
  return _mm256_cvtpd_epi32(_mm256_min_pd(low, _mm256_set1_pd(255.0)));
}

// Sixteen bytes from four groups of ClampByteLanes results, in order.
[[gnu::target("avx2")]] inline __m128i PackByteLanes(__m128i q0, __m128i q1, __m128i q2, __m128i q3) {
  return _mm_packus_epi16(_mm_packus_epi32(q0, q1), _mm_packus_epi32(q2, q3));
}

}  // namespace pixtrel

/*
 * Computes correlated bytes along a span by one of three paths, chosen in CorrelateSpan: AVX2 at
 * 16 outputs per step, SSE2 at 8, or a scalar loop. The vector paths interleave the samples of two
 * taps as 16-bit lanes and multiply-add them with paired coefficients into 32-bit sums. They round
 * the sums as TSumRounding says, by an integer shift or through doubles, and pack them into
 * saturated bytes. MakeSumRounding chooses between the two roundings, and RoundSum is the
 * term-by-term reference.
 */
#include "processing/filters/CorrelationRows.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/Arithmetic.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// Samples are at most 255, so A + B stays at or below 510, and each term fits easily in 32 bits.
int32_t ScalarSum(std::span<const TRowTap> taps, int32_t i) {
  int32_t sum = 0;
  for (const TRowTap& tap : taps) sum += tap.coefficient * (tap.a[i] + (tap.b != nullptr ? tap.b[i] : 0));
  return sum;
}

// Used for spans shorter than one vector step and on targets other than x86-64.
void CorrelateScalar(std::span<const TRowTap> taps, int32_t first, int32_t last, const TSumRounding& rounding,
                     uint8_t* out) {
  for (int32_t i = first; i < last; ++i) out[i] = RoundSum(ScalarSum(taps, i), rounding);
}

#if defined(__x86_64__)

// 2^52 + 2^51: adding and subtracting it rounds a double below 2^51 halves to even.
constexpr double kRoundingShift = 0x1.8p52;

// The coefficients of taps 2p and 2p + 1 in the two 16-bit halves of entry p, as the
// multiply-add instruction pairs them with the interleaved samples; a missing second tap counts 0.
std::vector<int32_t> PairedCoefficients(std::span<const TRowTap> taps) {
  // The number of pairs is rounded up: 5 taps give 3 pairs, and the last pair has 0 in its high
  // half.
  std::vector<int32_t> pairs((taps.size() + 1) / 2);
  for (size_t p = 0; p < pairs.size(); ++p) {
    const int32_t second = 2 * p + 1 < taps.size() ? taps[2 * p + 1].coefficient : 0;
    // The low half is masked so that a negative first coefficient cannot fill the high half. First
    // -3 and second 2 give 0x0002FFFD, which the instruction reads as the signed pair (-3, 2).
    pairs[p] = static_cast<int32_t>((static_cast<uint32_t>(second) << 16) |
                                    (static_cast<uint32_t>(taps[2 * p].coefficient) & 0xFFFF));
  }
  return pairs;
}

// --- 16 bytes per step, AVX2 ---------------------------------------------------------------

__attribute__((target("avx2"))) inline __m256i Samples16(const TRowTap& tap, int32_t i) {
  // Zero-extends 16 bytes into 16-bit lanes. Adding B keeps each lane at 510 or less, within the
  // signed 16-bit range.
  __m256i value = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tap.a + i)));
  if (tap.b != nullptr)
    value = _mm256_add_epi16(value, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tap.b + i))));
  return value;
}

// Four int32 sums to clamped, rounded int32 through doubles, as RoundSum does.
__attribute__((target("avx2"))) inline __m128i RoundQuad(__m128i sums, const TSumRounding& rounding) {
  // The product is rounded by the shift trick before Offset is added, which matches RoundSum. The
  // clamp to 0 ... 255 comes before the truncating conversion, so truncation loses nothing. For
  // example, a scale of 0.1 and a sum of 25 give 2.5, which rounds to 2.
  __m256d value = _mm256_mul_pd(_mm256_set1_pd(rounding.scale), _mm256_cvtepi32_pd(sums));
  value = _mm256_sub_pd(_mm256_add_pd(value, _mm256_set1_pd(kRoundingShift)), _mm256_set1_pd(kRoundingShift));
  value = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(rounding.offset)), value);
  value = _mm256_min_pd(_mm256_set1_pd(255.0), _mm256_max_pd(_mm256_setzero_pd(), value));
  return _mm256_cvttpd_epi32(value);
}

__attribute__((target("avx2"))) inline __m256i RoundSums8(__m256i sums, const TSumRounding& rounding) {
  // Integer round-half-even of S / 2^Shift: the bias is 2^(Shift-1) - 1, plus 1 when the floor
  // quotient is odd. With Shift 2, 6 gives 2, 10 gives 2 and -6 gives -2.
  if (rounding.shift > 0) {
    const __m128i count = _mm_cvtsi32_si128(rounding.shift);
    const __m256i odd = _mm256_and_si256(_mm256_sra_epi32(sums, count), _mm256_set1_epi32(1));
    const __m256i bias = _mm256_set1_epi32((1 << (rounding.shift - 1)) - 1);
    const __m256i rounded = _mm256_sra_epi32(_mm256_add_epi32(_mm256_add_epi32(sums, bias), odd), count);
    return _mm256_add_epi32(rounded, _mm256_set1_epi32(rounding.offset));  // packing clamps
  }
  // A 256-bit register holds only four doubles, so each 128-bit half of the sums is rounded
  // separately.
  return _mm256_setr_m128i(RoundQuad(_mm256_castsi256_si128(sums), rounding),
                           RoundQuad(_mm256_extracti128_si256(sums, 1), rounding));
}

// Sixteen outputs from Out[I] on.
__attribute__((target("avx2"))) inline void Step16(std::span<const TRowTap> taps, const std::vector<int32_t>& pairs,
                                                   int32_t i, const TSumRounding& rounding, uint8_t* out) {
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (size_t p = 0; p < pairs.size(); ++p) {
    const __m256i a = Samples16(taps[2 * p], i);
    const __m256i b = 2 * p + 1 < taps.size() ? Samples16(taps[2 * p + 1], i) : _mm256_setzero_si256();
    // Every 32-bit lane carries both coefficients, so each multiply-add yields c0 x a + c1 x b per
    // output.
    const __m256i coefficients = _mm256_set1_epi32(pairs[p]);
    // Lanes 0-3 and 8-11 in Low, 4-7 and 12-15 in High (the unpacks work within 128-bit halves).
    low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), coefficients));
    high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), coefficients));
  }
  // Packing within the halves puts the sixteen values back in order.
  const __m256i words = _mm256_packs_epi32(RoundSums8(low, rounding), RoundSums8(high, rounding));
  // After the byte pack, each 128-bit half holds its eight bytes twice. Selector 0x08 takes 64-bit
  // lanes 0 and 2, putting all sixteen bytes in order in the low half.
  const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
}

__attribute__((target("avx2"))) void CorrelateAvx2(std::span<const TRowTap> taps, int32_t first, int32_t last,
                                                   const TSumRounding& rounding, uint8_t* out) {
  constexpr int32_t kStep = 16;
  const std::vector<int32_t> pairs = PairedCoefficients(taps);
  int32_t i = first;
  for (; i + kStep <= last; i += kStep) Step16(taps, pairs, i, rounding, out);
  // CorrelateSpan calls this only when Last - First >= 16, so the step stays within the span. For
  // First 0 and Last 20, steps run at 0 and 4, and bytes 4 ... 15 are written twice with equal
  // values.
  if (i < last) Step16(taps, pairs, last - kStep, rounding, out);  // overlaps the previous step, same bytes
}

// --- 8 bytes per step, SSE2 ----------------------------------------------------------------

inline __m128i Samples8(const TRowTap& tap, int32_t i) {
  const __m128i zero = _mm_setzero_si128();
  // Loads 8 bytes and zero-extends them to 16-bit lanes.
  __m128i value = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tap.a + i)), zero);
  if (tap.b != nullptr)
    value = _mm_add_epi16(value, _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tap.b + i)), zero));
  return value;
}

inline __m128i RoundPair(__m128i sums, const TSumRounding& rounding) {
  __m128d value = _mm_mul_pd(_mm_set1_pd(rounding.scale), _mm_cvtepi32_pd(sums));
  value = _mm_sub_pd(_mm_add_pd(value, _mm_set1_pd(kRoundingShift)), _mm_set1_pd(kRoundingShift));
  value = _mm_add_pd(_mm_set1_pd(static_cast<double>(rounding.offset)), value);
  value = _mm_min_pd(_mm_set1_pd(255.0), _mm_max_pd(_mm_setzero_pd(), value));
  return _mm_cvttpd_epi32(value);
}

inline __m128i RoundSums4(__m128i sums, const TSumRounding& rounding) {
  if (rounding.shift > 0) {
    const __m128i count = _mm_cvtsi32_si128(rounding.shift);
    const __m128i odd = _mm_and_si128(_mm_sra_epi32(sums, count), _mm_set1_epi32(1));
    const __m128i bias = _mm_set1_epi32((1 << (rounding.shift - 1)) - 1);
    const __m128i rounded = _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(sums, bias), odd), count);
    return _mm_add_epi32(rounded, _mm_set1_epi32(rounding.offset));
  }
  // The shift moves lanes 2 and 3 down. Each conversion leaves two int32 values in its low 64
  // bits, and the unpack joins them.
  return _mm_unpacklo_epi64(RoundPair(sums, rounding), RoundPair(_mm_srli_si128(sums, 8), rounding));
}

// Eight outputs from Out[I] on.
inline void Step8(std::span<const TRowTap> taps, const std::vector<int32_t>& pairs, int32_t i,
                  const TSumRounding& rounding, uint8_t* out) {
  __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
  for (size_t p = 0; p < pairs.size(); ++p) {
    const __m128i a = Samples8(taps[2 * p], i);
    const __m128i b = 2 * p + 1 < taps.size() ? Samples8(taps[2 * p + 1], i) : _mm_setzero_si128();
    const __m128i coefficients = _mm_set1_epi32(pairs[p]);
    low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), coefficients));
    high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), coefficients));
  }
  const __m128i words = _mm_packs_epi32(RoundSums4(low, rounding), RoundSums4(high, rounding));
  // Only the low eight bytes carry results, so only they are stored.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
}

void CorrelateSse2(std::span<const TRowTap> taps, int32_t first, int32_t last, const TSumRounding& rounding,
                   uint8_t* out) {
  constexpr int32_t kStep = 8;
  const std::vector<int32_t> pairs = PairedCoefficients(taps);
  int32_t i = first;
  for (; i + kStep <= last; i += kStep) Step8(taps, pairs, i, rounding, out);
  // The same overlapping tail, which needs at least 8 outputs.
  if (i < last) Step8(taps, pairs, last - kStep, rounding, out);
}

// Tested once, at static initialisation. SSE2 belongs to every x86-64 processor, so it needs no
// test.
const bool kHaveAvx2 = __builtin_cpu_supports("avx2");

#endif

}  // namespace

TSumRounding MakeSumRounding(double scale, int32_t offset, double largestSum) {
  TSumRounding rounding{scale, offset, 0};
  int exponent = 0;
  // The mantissa is exactly 0.5 only for a positive power of two. A scale of 0, a negative scale
  // or any other scale keeps shift 0 and the double path.
  if (std::frexp(scale, &exponent) != 0.5 || std::abs(offset) > (1 << 16)) return rounding;
  // For a scale of 1/16, frexp gives 0.5 with exponent -3, so the shift is 4. A scale of 1 gives a
  // shift of 0 and is rejected below.
  const int32_t shift = 1 - exponent;
  // The integer path adds up to 2^(Shift-1) before shifting, so the largest sum plus that bias
  // must stay within int32.
  if (shift >= 1 && shift <= 30 && largestSum + std::ldexp(1.0, shift - 1) <= std::numeric_limits<int32_t>::max())
    rounding.shift = shift;
  return rounding;
}

uint8_t RoundSum(int64_t sum, const TSumRounding& rounding) {
  return ClampByte(rounding.offset + RoundHalfEven(rounding.scale * static_cast<double>(sum)));
}

void CorrelateSpan(std::span<const TRowTap> taps, int32_t first, int32_t last, const TSumRounding& rounding,
                   uint8_t* out) {
#if defined(__x86_64__)
  // AVX2 needs 16 outputs for its overlapping tail. Spans of 8 to 15 outputs go to SSE2, and
  // shorter ones go to the scalar loop.
  if (kHaveAvx2 && last - first >= 16) return CorrelateAvx2(taps, first, last, rounding, out);
  if (last - first >= 8) return CorrelateSse2(taps, first, last, rounding, out);
#endif
  CorrelateScalar(taps, first, last, rounding, out);
}

}  // namespace pixtrel

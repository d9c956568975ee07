#include "processing/resize/FilterPasses.h"

#include <immintrin.h>

#include <algorithm>

#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/TransposeEight.h"

namespace pixtrel {

namespace {

// Eight single-precision lanes: one 256-bit register with AVX, two 128-bit ones without.
using TEightLanes = float __attribute__((vector_size(32)));
constexpr int32_t kLanes = 8;
// Values summed together in the column pass: four registers of sums.
constexpr int32_t kColumnChunk = 4 * kLanes;

using TTap = TLineFilterResampleData::TTap;

// Bytes I .. I + 7 of eight rows through ToLinear into Linear[I .. I + 7]: an 8 x 8 byte
// transpose, then eight lookups per register.
__attribute__((target("avx2"))) inline void InterleaveEight(const uint8_t* const* in, int32_t i, const float* toLinear,
                                                            bool plainValues, TEightLanes* linear) {
  __m128i r[kLanes];
  for (int32_t k = 0; k < kLanes; ++k) r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in[k] + i));
  const __m128i pairs0 = _mm_unpacklo_epi8(r[0], r[1]), pairs1 = _mm_unpacklo_epi8(r[2], r[3]);
  const __m128i pairs2 = _mm_unpacklo_epi8(r[4], r[5]), pairs3 = _mm_unpacklo_epi8(r[6], r[7]);
  const __m128i quads0 = _mm_unpacklo_epi16(pairs0, pairs1), quads1 = _mm_unpackhi_epi16(pairs0, pairs1);
  const __m128i quads2 = _mm_unpacklo_epi16(pairs2, pairs3), quads3 = _mm_unpackhi_epi16(pairs2, pairs3);
  // Each holds two columns' eight rows.
  const __m128i columns[4] = {_mm_unpacklo_epi32(quads0, quads2), _mm_unpackhi_epi32(quads0, quads2),
                              _mm_unpacklo_epi32(quads1, quads3), _mm_unpackhi_epi32(quads1, quads3)};
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t half = 0; half < 2; ++half) {
      const __m128i bytes = half == 0 ? columns[k] : _mm_unpackhi_epi64(columns[k], columns[k]);
      const __m256i indices = _mm256_cvtepu8_epi32(bytes);
      const __m256 values = plainValues ? _mm256_cvtepi32_ps(indices) : _mm256_i32gather_ps(toLinear, indices, 4);
      __builtin_memcpy(&linear[i + 2 * k + half], &values, sizeof values);
    }
}

// std::clamp(value, 0, 255) in every lane: a value below 0 gives 0, above 255 gives 255, any
// other (-0 included) stays as it is.
[[gnu::always_inline]] inline void StoreClamped(const TEightLanes& values, TEightLanes& slot) {
  const TEightLanes zero = {}, top = zero + 255.0f;
  const TEightLanes low = values < zero ? zero : values;
  slot = top < low ? top : low;
}

// Rows A .. A + 7 of an 8 x 8 block of lanes transposed in place: lane r of value i becomes
// lane i of value r.
__attribute__((target("avx2"))) inline void TransposeEight(TEightLanes* a) {
  __m256 r[kLanes];
  for (int32_t k = 0; k < kLanes; ++k) __builtin_memcpy(&r[k], &a[k], sizeof r[k]);
  TransposeEightByEight(r);
  for (int32_t k = 0; k < kLanes; ++k) __builtin_memcpy(&a[k], &r[k], sizeof r[k]);
}

// Count staged values (lane r of each for row r) to Out[r][At ..]: whole groups of eight
// transposed where the processor has AVX2, the rest one lane at a time.
template <bool Avx2>
[[gnu::always_inline]] inline void WriteStaged(TEightLanes* staged, int32_t count, int32_t rowCount, int32_t at,
                                               float* const* out) {
  int32_t i = 0;
  if constexpr (Avx2)
    for (; i + kLanes <= count; i += kLanes) {
      TransposeEight(staged + i);
      for (int32_t r = 0; r < rowCount; ++r) __builtin_memcpy(out[r] + at + i, &staged[i + r], sizeof staged[0]);
    }
  for (; i < count; ++i)
    for (int32_t r = 0; r < rowCount; ++r) out[r][at + i] = staged[i][r];
}

// Eight rows at once: Linear holds, per source pixel and channel, the eight rows' linear values
// side by side, so each tap multiplies and adds whole registers. Rows past RowCount repeat the
// last row and are not written.
template <int32_t Channels, bool Avx2>
[[gnu::always_inline]] inline void FilterRowBlock(const uint8_t* const* in, int32_t rowCount, int32_t width,
                                                  const TSampleCoding& coding, const TLineFilterResampleData& filter,
                                                  TEightLanes* linear, float* const* out) {
  static_assert(Channels == 1 || Channels == 3);
  const float* toLinear = coding.ToLinearTable();
  int32_t i = 0;
  if constexpr (Avx2)
    for (; i + kLanes <= width * Channels; i += kLanes) InterleaveEight(in, i, toLinear, !coding.HasGamma(), linear);
  for (; i < width * Channels; ++i) {
    alignas(32) float lanes[kLanes];
    for (int32_t r = 0; r < kLanes; ++r) lanes[r] = toLinear[in[r][i]];
    __builtin_memcpy(&linear[i], lanes, sizeof lanes);
  }
  // Eight outputs' sums (Channels x 8 values of each row) are collected and then written to the
  // rows together.
  TEightLanes staged[kLanes * Channels];
  const int32_t outputs = filter.OutputLength();
  for (int32_t x = 0; x < outputs; ++x) {
    // The sums stay in registers: one per channel, written out once.
    TEightLanes first = {}, second = {}, third = {};
    for (const TTap& tap : filter.Taps(x)) {
      const TEightLanes* column = linear + tap.index * Channels;
      first += tap.weight * column[0];
      if constexpr (Channels == 3) {
        second += tap.weight * column[1];
        third += tap.weight * column[2];
      }
    }
    TEightLanes* slot = staged + (x % kLanes) * Channels;
    StoreClamped(first, slot[0]);
    if constexpr (Channels == 3) {
      StoreClamped(second, slot[1]);
      StoreClamped(third, slot[2]);
    }
    if (x % kLanes == kLanes - 1 || x == outputs - 1)
      WriteStaged<Avx2>(staged, (x % kLanes + 1) * Channels, rowCount, (x - x % kLanes) * Channels, out);
  }
}

template <int32_t Channels>
__attribute__((target("avx2"))) void FilterRowBlockAvx2(const uint8_t* const* in, int32_t rowCount, int32_t width,
                                                        const TSampleCoding& coding,
                                                        const TLineFilterResampleData& filter, TEightLanes* linear,
                                                        float* const* out) {
  FilterRowBlock<Channels, true>(in, rowCount, width, coding, filter, linear, out);
}

template <int32_t Channels>
void FilterRowBlockPlain(const uint8_t* const* in, int32_t rowCount, int32_t width, const TSampleCoding& coding,
                         const TLineFilterResampleData& filter, TEightLanes* linear, float* const* out) {
  FilterRowBlock<Channels, false>(in, rowCount, width, coding, filter, linear, out);
}

using TRowBlockFilter = void (*)(const uint8_t* const*, int32_t, int32_t, const TSampleCoding&,
                                 const TLineFilterResampleData&, TEightLanes*, float* const*);

TRowBlockFilter RowBlockFilter(int32_t channels, bool avx2) {
  if (channels == 1) return avx2 ? FilterRowBlockAvx2<1> : FilterRowBlockPlain<1>;
  return avx2 ? FilterRowBlockAvx2<3> : FilterRowBlockPlain<3>;
}

// Chunks of values summed in registers over all taps, each value's sum in tap order.
[[gnu::always_inline]] inline void SumTapRowsInLanes(const float* const* tapRows, const float* weights, size_t tapCount,
                                                     size_t length, float* sums) {
  size_t i = 0;
  for (; i + kColumnChunk <= length; i += kColumnChunk) {
    TEightLanes chunk[kColumnChunk / kLanes] = {};
    for (size_t t = 0; t < tapCount; ++t)
      for (size_t k = 0; k < kColumnChunk / kLanes; ++k) {
        TEightLanes values;
        __builtin_memcpy(&values, tapRows[t] + i + k * kLanes, sizeof values);
        chunk[k] += weights[t] * values;
      }
    __builtin_memcpy(sums + i, chunk, sizeof chunk);
  }
  for (; i < length; ++i) {
    float sum = 0;
    for (size_t t = 0; t < tapCount; ++t) sum += weights[t] * tapRows[t][i];
    sums[i] = sum;
  }
}

__attribute__((target("avx"))) void SumTapRowsAvx(const float* const* tapRows, const float* weights, size_t tapCount,
                                                  size_t length, float* sums) {
  SumTapRowsInLanes(tapRows, weights, tapCount, length, sums);
}

void SumTapRowsPlain(const float* const* tapRows, const float* weights, size_t tapCount, size_t length, float* sums) {
  SumTapRowsInLanes(tapRows, weights, tapCount, length, sums);
}

bool HasAvx() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  return hasAvx;
}

// Plain (gamma 1) FromLinear of eight values per step: not above 0 (or NaN) gives 0, from 255 up
// 255, the rest rounded halves to even as the processor rounds by default.
__attribute__((target("avx2"))) void PlainBytesAvx2(const float* values, size_t length, uint8_t* out) {
  size_t i = 0;
  for (; i + kLanes <= length; i += kLanes) {
    const __m256 value = _mm256_loadu_ps(values + i);
    const __m256 positive = _mm256_and_ps(value, _mm256_cmp_ps(value, _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256i words = _mm256_cvtps_epi32(_mm256_min_ps(positive, _mm256_set1_ps(255)));
    const __m128i shorts = _mm_packus_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(shorts, shorts));
  }
  const TSampleCoding plain(1);
  for (; i < length; ++i) out[i] = plain.FromLinear(values[i]);
}

// FromLinear through the gamma table of eight values per step: not above 0 (or NaN) gives 0,
// from 255 up 255 (the table's last byte), the rest the table entry of round(value x 256). The
// scaling by 256 is exact in single precision as in double, and the default rounding takes
// halves to even, so the index is the scalar one. The lookups are plain loads: the table has no
// room after its last entry for the four bytes a gather lane reads.
__attribute__((target("avx2"))) void GammaBytesAvx2(const float* values, size_t length, const TSampleCoding& coding,
                                                    uint8_t* out) {
  const uint8_t* table = coding.Gamma().FromLinearTable();
  size_t i = 0;
  for (; i + kLanes <= length; i += kLanes) {
    const __m256 value = _mm256_loadu_ps(values + i);
    const __m256 positive = _mm256_and_ps(value, _mm256_cmp_ps(value, _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256 scaled = _mm256_min_ps(_mm256_mul_ps(positive, _mm256_set1_ps(256)),
                                        _mm256_set1_ps(static_cast<float>(TGammaTable::kFromLinearLast)));
    alignas(32) int32_t index[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_cvtps_epi32(scaled));
    for (int32_t lane = 0; lane < kLanes; ++lane) out[i + static_cast<size_t>(lane)] = table[index[lane]];
  }
  for (; i < length; ++i) out[i] = coding.FromLinear(values[i]);
}

}  // namespace

void FilterColumnRow(const float* const* tapRows, const float* weights, size_t tapCount, size_t length,
                     const TSampleCoding& coding, uint8_t* out) {
  thread_local std::vector<float> sums;
  sums.resize(length);
  SumTapRows(tapRows, weights, tapCount, length, sums.data());
  if (ProcessorHasAvx2())
    return coding.HasGamma() ? GammaBytesAvx2(sums.data(), length, coding, out)
                             : PlainBytesAvx2(sums.data(), length, out);
  for (size_t i = 0; i < length; ++i) out[i] = coding.FromLinear(sums[i]);
}

void SumTapRows(const float* const* tapRows, const float* weights, size_t tapCount, size_t length, float* sums) {
  (HasAvx() ? SumTapRowsAvx : SumTapRowsPlain)(tapRows, weights, tapCount, length, sums);
}

void FilterRowBlock(const std::vector<const uint8_t*>& sourceRows, int32_t first, int32_t width, int32_t channels,
                    const TSampleCoding& coding, const TLineFilterResampleData& filter, float* const* out) {
  static const TRowBlockFilter filterOne = RowBlockFilter(1, ProcessorHasAvx2()),
                               filterThree = RowBlockFilter(3, ProcessorHasAvx2());
  const int32_t rowCount = std::min(kLanes, static_cast<int32_t>(sourceRows.size()) - first);
  const uint8_t* in[kLanes];
  for (int32_t r = 0; r < kLanes; ++r) in[r] = sourceRows[static_cast<size_t>(first + std::min(r, rowCount - 1))];
  thread_local std::vector<TEightLanes> linear;
  linear.resize(static_cast<size_t>(width) * static_cast<size_t>(channels));
  (channels == 1 ? filterOne : filterThree)(in, rowCount, width, coding, filter, linear.data(), out);
}

void FilterRows(const std::vector<const uint8_t*>& sourceRows, int32_t width, int32_t channels,
                const TSampleCoding& coding, const TLineFilterResampleData& filter, float* rows) {
  const int32_t height = static_cast<int32_t>(sourceRows.size());
  const size_t rowLength = static_cast<size_t>(filter.OutputLength()) * static_cast<size_t>(channels);
  ParallelFor(
      0, (height - 1) / kLanes,
      [&](int32_t block) {
        float* out[kLanes];
        for (int32_t r = 0; r < kLanes; ++r)
          out[r] = rows + rowLength * static_cast<size_t>(std::min(block * kLanes + r, height - 1));
        FilterRowBlock(sourceRows, block * kLanes, width, channels, coding, filter, out);
      },
      1);
}

}  // namespace pixtrel

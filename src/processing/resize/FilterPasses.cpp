#include "processing/resize/FilterPasses.h"

#include <immintrin.h>

#include <algorithm>

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/resize/ResizeTarget.h"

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
  for (int32_t x = 0; x < filter.OutputLength(); ++x) {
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
    alignas(32) float sums[3][kLanes];
    __builtin_memcpy(sums[0], &first, sizeof first);
    __builtin_memcpy(sums[1], &second, sizeof second);
    __builtin_memcpy(sums[2], &third, sizeof third);
    for (int32_t r = 0; r < rowCount; ++r)
      for (int32_t c = 0; c < Channels; ++c) out[r][x * Channels + c] = std::clamp(sums[c][r], 0.0f, 255.0f);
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

bool HasAvx2() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}

}  // namespace

void SumTapRows(const float* const* tapRows, const float* weights, size_t tapCount, size_t length, float* sums) {
  (HasAvx() ? SumTapRowsAvx : SumTapRowsPlain)(tapRows, weights, tapCount, length, sums);
}

void FilterRows(const std::vector<const uint8_t*>& sourceRows, int32_t width, int32_t channels,
                const TSampleCoding& coding, const TLineFilterResampleData& filter, float* rows) {
  const int32_t height = static_cast<int32_t>(sourceRows.size());
  const size_t rowLength = static_cast<size_t>(filter.OutputLength()) * static_cast<size_t>(channels);
  const TRowBlockFilter filterBlock = RowBlockFilter(channels, HasAvx2());
  ParallelFor(
      0, (height - 1) / kLanes,
      [&](int32_t block) {
        const int32_t first = block * kLanes, rowCount = std::min(kLanes, height - first);
        const uint8_t* in[kLanes];
        float* out[kLanes];
        for (int32_t r = 0; r < kLanes; ++r) {
          const int32_t y = first + std::min(r, rowCount - 1);
          in[r] = sourceRows[static_cast<size_t>(y)];
          out[r] = rows + rowLength * static_cast<size_t>(y);
        }
        thread_local std::vector<TEightLanes> linear;
        linear.resize(static_cast<size_t>(width) * static_cast<size_t>(channels));
        filterBlock(in, rowCount, width, coding, filter, linear.data(), out);
      },
      1);
}

void FilterColumns(const std::vector<float>& rows, const TLineFilterResampleData& filter, TLinearBitmap& dest,
                   const TSampleCoding& coding) {
  const size_t rowLength = static_cast<size_t>(dest.Width()) * static_cast<size_t>(dest.PixelSize());
  ForEachDestRow(
      dest, 0, dest.Height() - 1,
      [&](int32_t y) {
        thread_local std::vector<const float*> tapRows;
        thread_local std::vector<float> weights, sums;
        tapRows.clear();
        weights.clear();
        for (const TTap& tap : filter.Taps(y)) {
          tapRows.push_back(rows.data() + static_cast<size_t>(tap.index) * rowLength);
          weights.push_back(tap.weight);
        }
        sums.resize(rowLength);
        SumTapRows(tapRows.data(), weights.data(), tapRows.size(), rowLength, sums.data());
        uint8_t* out = dest.Row(y);
        for (size_t i = 0; i < rowLength; ++i) out[i] = coding.FromLinear(sums[i]);
      },
      4);
}

}  // namespace pixtrel

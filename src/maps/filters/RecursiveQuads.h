#pragma once
// The one-pole filters of RecursiveLanes.h (the exponential smoothing, the high-pass) over a band
// of kBandRows neighbouring rows, four doubles a step. Each double sees exactly the operations of
// a line-by-line run in the same order, so the results are those of the plain filter to the bit.
//
// A band is held twice:
// - grouped: rows 4g ... 4g + 3 side by side, element (g, x, r) at Grouped[(g Width + x) 4 + r],
//   so that one step along the rows is one quad of four rows;
// - row-major: row j at Rows[j Width], so that one step down the columns is a quad of four
//   columns.
// The column pass reads the grouped band through 4 x 4 transposes.
//
// Everything here is always inlined, so that a caller compiled for AVX2 runs it in 256-bit
// registers and a default caller in pairs of SSE2 registers, with the same results. Quads use
// GCC's vector types, whose arithmetic is lane-wise IEEE arithmetic; the build never contracts
// a product and a sum into one fused step for these targets (neither has FMA). Quads are passed
// by value only between always-inlined functions, never across a call (RecursiveLanes.h turns off the
// note that a baseline call would pass them differently).
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "maps/filters/RecursiveLanes.h"

namespace pixtrel::recursive_quads {

using TQuad = double __attribute__((vector_size(32)));

constexpr int32_t kQuadLanes = 4;
// Groups of four rows in a band: enough independent chains in flight to hide the latency of a
// step (a product, a sum and a product).
constexpr int32_t kBandGroups = 4;
constexpr int32_t kBandRows = kQuadLanes * kBandGroups;

[[gnu::always_inline]] inline TQuad LoadQuad(const double* p) {
  TQuad v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void StoreQuad(double* p, TQuad v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline TQuad Broadcast(double value) { return TQuad{value, value, value, value}; }

// ClampByteQuick (PixelRounding.h) of four values: up to 0 and NaN give 0, from 255 up 255,
// the rest rounded halves to even (adding 2^52 leaves no bits for a fraction).
[[gnu::always_inline]] inline TQuad ClampRoundQuad(TQuad v) {
  const TQuad zero = Broadcast(0), top = Broadcast(255), noFraction = Broadcast(4503599627370496.0);
  const TQuad low = zero < v ? v : zero;
  const TQuad clamped = low < top ? low : top;
  return (clamped + noFraction) - noFraction;
}

// Rows of four quads become their columns.
[[gnu::always_inline]] inline void Transpose(TQuad& a, TQuad& b, TQuad& c, TQuad& d) {
  const TQuad ab0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), ab1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  const TQuad cd0 = __builtin_shufflevector(c, d, 0, 4, 2, 6), cd1 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
  c = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// A band of Count (1 ... kBandRows) real rows, Width columns; rows past the real ones hold
// finite values and are filtered along with the rest, their results unused.
struct TBand {
  double* Grouped;  // kBandGroups x Width quads
  int32_t Width;
  int32_t Count;
  double* GroupedAt(int32_t row, int32_t x) const {
    return Grouped + ((static_cast<int64_t>(row / kQuadLanes) * Width + x) * kQuadLanes + row % kQuadLanes);
  }
};

// The steps of RecursiveLanes.h (TSmoothSteps, THighPassSteps) on quads.
template <template <typename> class TSteps>
[[gnu::always_inline]] inline TSteps<TQuad> QuadSteps(const TPole<double>& pole) {
  return {TPole<TQuad>(Broadcast(pole.Beta), Broadcast(pole.Gain))};
}

template <template <typename> class TSteps>
[[gnu::always_inline]] inline TSteps<TQuad> QuadStepsOf(const TSteps<double>& steps) {
  return QuadSteps<TSteps>(steps.Pole);
}

// Four integers as a quad.
[[gnu::always_inline]] inline TQuad QuadOfIntegers(__m128i integers) {
  using TIntegers = int32_t __attribute__((vector_size(16)));
  return __builtin_convertvector(reinterpret_cast<TIntegers>(integers), TQuad);
}

// Four consecutive inputs as doubles.
[[gnu::always_inline]] inline TQuad LoadAsQuad(const double* p) { return LoadQuad(p); }
[[gnu::always_inline]] inline TQuad LoadAsQuad(const uint8_t* p) {
  int32_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  const __m128i zero = _mm_setzero_si128();
  return QuadOfIntegers(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero));
}

// ForwardLanes and BackwardLanes (RecursiveLanes.h) of a whole band of kLaneCount neighbouring
// columns, as four quads: In and Out hold step I of the band at In + I InStride, Out + I
// OutStride.
static_assert(kLaneCount == 4 * kQuadLanes);
template <typename TSteps, typename TIn>
[[gnu::always_inline]] inline void ForwardColumnQuads(const TSteps& steps, const TIn* in, int64_t inStride, double* out,
                                                      int64_t outStride, int32_t rows, TLaneStates<double>& states) {
  const auto quadSteps = QuadStepsOf(steps);
  TQuad s[4];  // NOLINT(*-avoid-c-arrays)
  for (int32_t q = 0; q < 4; ++q) s[q] = LoadQuad(states.data() + q * kQuadLanes);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t q = 0; q < 4; ++q)
      StoreQuad(out + i * outStride + q * kQuadLanes,
                quadSteps.Forward(s[q], LoadAsQuad(in + i * inStride + q * kQuadLanes)));
  for (int32_t q = 0; q < 4; ++q) StoreQuad(states.data() + q * kQuadLanes, s[q]);
}
template <typename TSteps>
[[gnu::always_inline]] inline void BackwardColumnQuads(const TSteps& steps, double* lanes, int64_t stride, int32_t rows,
                                                       TLaneStates<double>& states) {
  const auto quadSteps = QuadStepsOf(steps);
  TQuad s[4];  // NOLINT(*-avoid-c-arrays)
  for (int32_t q = 0; q < 4; ++q) s[q] = LoadQuad(states.data() + q * kQuadLanes);
  for (int32_t i = rows - 1; i >= 0; --i)
    for (int32_t q = 0; q < 4; ++q) {
      double* p = lanes + i * stride + q * kQuadLanes;
      StoreQuad(p, quadSteps.Backward(s[q], LoadQuad(p)));
    }
  for (int32_t q = 0; q < 4; ++q) StoreQuad(states.data() + q * kQuadLanes, s[q]);
}

// Four rows of bytes side by side, four columns at a time: Out[4 x + r] = Rows[r][x] for x <
// Width rounded down to 4; returns that many. Byte and word interleaves of the baseline set
// turn the 4 x 4 bytes around and widen them.
[[gnu::always_inline]] inline int32_t InterleaveByteRows(const uint8_t* const* rows, int32_t width, double* out) {
  const __m128i zero = _mm_setzero_si128();
  auto fourBytes = [&](int32_t r, int32_t x) {
    int32_t bytes;
    std::memcpy(&bytes, rows[r] + x, sizeof bytes);
    return _mm_cvtsi32_si128(bytes);
  };
  int32_t x = 0;
  for (; x + kQuadLanes <= width; x += kQuadLanes) {
    const __m128i rows01 = _mm_unpacklo_epi8(fourBytes(0, x), fourBytes(1, x));
    const __m128i rows23 = _mm_unpacklo_epi8(fourBytes(2, x), fourBytes(3, x));
    const __m128i columns = _mm_unpacklo_epi16(rows01, rows23);  // column c's four rows at 4 c ... 4 c + 3
    const __m128i columns01 = _mm_unpacklo_epi8(columns, zero), columns23 = _mm_unpackhi_epi8(columns, zero);
    double* quads = out + static_cast<int64_t>(x) * kQuadLanes;
    StoreQuad(quads, QuadOfIntegers(_mm_unpacklo_epi16(columns01, zero)));
    StoreQuad(quads + 4, QuadOfIntegers(_mm_unpackhi_epi16(columns01, zero)));
    StoreQuad(quads + 8, QuadOfIntegers(_mm_unpacklo_epi16(columns23, zero)));
    StoreQuad(quads + 12, QuadOfIntegers(_mm_unpackhi_epi16(columns23, zero)));
  }
  return x;
}

[[gnu::always_inline]] inline double ValueOf(uint8_t sample, const double* table) {
  return table != nullptr ? table[sample] : sample;
}
[[gnu::always_inline]] inline double ValueOf(double sample, const double*) { return sample; }

// The band's rows (row J at In + J Stride) into its grouped buffer as doubles: bytes through
// Table (256 values) when there is one, else as they are. The rows past the band's last repeat
// it: their results are not used, they only need to be finite.
template <typename TIn>
[[gnu::always_inline]] inline void FillBand(const TBand& band, const TIn* in, int64_t stride,
                                            const double* table = nullptr) {
  for (int32_t g = 0; g < kBandGroups; ++g) {
    const TIn* rows[kQuadLanes];  // NOLINT(*-avoid-c-arrays)
    for (int32_t r = 0; r < kQuadLanes; ++r) rows[r] = in + std::min(g * kQuadLanes + r, band.Count - 1) * stride;
    double* out = band.GroupedAt(g * kQuadLanes, 0);
    int32_t x = 0;
    if constexpr (std::is_same_v<TIn, uint8_t>)
      if (table == nullptr) x = InterleaveByteRows(rows, band.Width, out);
    for (; x < band.Width; ++x)
      StoreQuad(out + static_cast<int64_t>(x) * kQuadLanes,
                TQuad{ValueOf(rows[0][x], table), ValueOf(rows[1][x], table), ValueOf(rows[2][x], table),
                      ValueOf(rows[3][x], table)});
  }
}

// Every row of the band filtered forward and back in place (FilterLanes), the groups stepped
// together.
template <typename TSteps>
[[gnu::always_inline]] inline void FilterBandRows(const TBand& band, const TSteps& steps) {
  const int32_t width = band.Width;
  const int64_t groupStride = static_cast<int64_t>(width) * kQuadLanes;
  double* const grouped = band.Grouped;
  auto at = [&](int32_t g, int32_t x) { return grouped + g * groupStride + static_cast<int64_t>(x) * kQuadLanes; };
  TQuad s[kBandGroups];  // NOLINT(*-avoid-c-arrays): std::array drops the vector attributes
  for (int32_t g = 0; g < kBandGroups; ++g) s[g] = LoadQuad(at(g, 0));
  for (int32_t x = 0; x < width; ++x)
    for (int32_t g = 0; g < kBandGroups; ++g) StoreQuad(at(g, x), steps.Forward(s[g], LoadQuad(at(g, x))));
  for (int32_t g = 0; g < kBandGroups; ++g) s[g] = LoadQuad(at(g, width - 1));
  for (int32_t x = width - 1; x >= 0; --x)
    for (int32_t g = 0; g < kBandGroups; ++g) StoreQuad(at(g, x), steps.Backward(s[g], LoadQuad(at(g, x))));
}

// Sums (Count rows of Width, row-major) := the band's results + Sums, read through 4 x 4
// transposes.
[[gnu::always_inline]] inline void AddBandRows(const TBand& band, double* sums) {
  const int32_t width = band.Width, count = band.Count;
  for (int32_t g = 0; g * kQuadLanes < count; ++g) {
    const int32_t last = std::min(count - g * kQuadLanes, kQuadLanes);
    double* sumRows = sums + static_cast<int64_t>(g) * kQuadLanes * width;
    int32_t x = 0;
    for (; x + kQuadLanes <= width; x += kQuadLanes) {
      const double* grouped = band.GroupedAt(g * kQuadLanes, x);
      TQuad lanes[kQuadLanes];  // NOLINT(*-avoid-c-arrays)
      for (int32_t c = 0; c < kQuadLanes; ++c) lanes[c] = LoadQuad(grouped + c * kQuadLanes);
      Transpose(lanes[0], lanes[1], lanes[2], lanes[3]);
      for (int32_t r = 0; r < last; ++r) {
        double* sum = sumRows + static_cast<int64_t>(r) * width + x;
        StoreQuad(sum, lanes[r] + LoadQuad(sum));
      }
    }
    for (; x < width; ++x)
      for (int32_t r = 0; r < last; ++r) {
        double& sum = sumRows[static_cast<int64_t>(r) * width + x];
        sum = *band.GroupedAt(g * kQuadLanes + r, x) + sum;
      }
  }
}

// Columns per block of the column passes: four quads, four independent chains.
constexpr int32_t kColumnBlock = 4 * kQuadLanes;

// The forward half of TSteps (RecursiveLanes.h) down the band's real rows for the columns of one
// block starting at X: States (one per column) go in and come out advanced; with Rows, row j's
// outputs go to Rows[j Width + x].
template <template <typename> class TSteps, int32_t kQuads>
[[gnu::always_inline]] inline void ForwardColumnBlock(const TBand& band, int32_t x, double* states, double* rows,
                                                      const TSteps<TQuad>& steps) {
  const int32_t width = band.Width, count = band.Count;
  TQuad s[kQuads];  // NOLINT(*-avoid-c-arrays)
  for (int32_t q = 0; q < kQuads; ++q) s[q] = LoadQuad(states + x + q * kQuadLanes);
  for (int32_t g = 0; g * kQuadLanes < count; ++g) {
    const int32_t last = std::min(count - g * kQuadLanes, kQuadLanes);
    const double* grouped = band.GroupedAt(g * kQuadLanes, x);
    for (int32_t q = 0; q < kQuads; ++q) {
      TQuad lanes[kQuadLanes];  // NOLINT(*-avoid-c-arrays)
      for (int32_t c = 0; c < kQuadLanes; ++c) lanes[c] = LoadQuad(grouped + (q * kQuadLanes + c) * kQuadLanes);
      Transpose(lanes[0], lanes[1], lanes[2], lanes[3]);
      auto step = [&](int32_t r) {
        const TQuad out = steps.Forward(s[q], lanes[r]);
        if (rows != nullptr)
          StoreQuad(rows + static_cast<int64_t>(g * kQuadLanes + r) * width + x + q * kQuadLanes, out);
      };
      if (last == kQuadLanes) {  // the usual whole group, unrolled
        for (int32_t r = 0; r < kQuadLanes; ++r) step(r);
      } else {
        for (int32_t r = 0; r < last; ++r) step(r);
      }
    }
  }
  for (int32_t q = 0; q < kQuads; ++q) StoreQuad(states + x + q * kQuadLanes, s[q]);
}

// The forward half over all columns of the band (see ForwardColumnBlock).
template <template <typename> class TSteps>
[[gnu::always_inline]] inline void BandColumnsForward(const TBand& band, double* states, double* rows,
                                                      const TPole<double>& pole) {
  const TSteps<TQuad> steps = QuadSteps<TSteps>(pole);
  const TSteps<double> scalar{pole};
  int32_t x = 0;
  for (; x + kColumnBlock <= band.Width; x += kColumnBlock)
    ForwardColumnBlock<TSteps, kColumnBlock / kQuadLanes>(band, x, states, rows, steps);
  for (; x + kQuadLanes <= band.Width; x += kQuadLanes) ForwardColumnBlock<TSteps, 1>(band, x, states, rows, steps);
  for (; x < band.Width; ++x) {
    double s = states[x];
    for (int32_t j = 0; j < band.Count; ++j) {
      const double out = scalar.Forward(s, *band.GroupedAt(j, x));
      if (rows != nullptr) rows[static_cast<int64_t>(j) * band.Width + x] = out;
    }
    states[x] = s;
  }
}

// The backward half of TSteps up rows Count - 1 ... 0 of Rows (row-major, Width columns) in
// place, from States (one per column), which come out advanced.
template <template <typename> class TSteps, int32_t kQuads>
[[gnu::always_inline]] inline void BackwardColumnBlock(double* rows, int32_t width, int32_t count, int32_t x,
                                                       double* states, const TSteps<TQuad>& steps) {
  TQuad s[kQuads];  // NOLINT(*-avoid-c-arrays)
  for (int32_t q = 0; q < kQuads; ++q) s[q] = LoadQuad(states + x + q * kQuadLanes);
  for (int32_t j = count - 1; j >= 0; --j) {
    for (int32_t q = 0; q < kQuads; ++q) {
      double* p = rows + static_cast<int64_t>(j) * width + x + q * kQuadLanes;
      StoreQuad(p, steps.Backward(s[q], LoadQuad(p)));
    }
  }
  for (int32_t q = 0; q < kQuads; ++q) StoreQuad(states + x + q * kQuadLanes, s[q]);
}

template <template <typename> class TSteps>
[[gnu::always_inline]] inline void BandColumnsBackward(double* rows, int32_t width, int32_t count, double* states,
                                                       const TPole<double>& pole) {
  const TSteps<TQuad> steps = QuadSteps<TSteps>(pole);
  const TSteps<double> scalar{pole};
  int32_t x = 0;
  for (; x + kColumnBlock <= width; x += kColumnBlock)
    BackwardColumnBlock<TSteps, kColumnBlock / kQuadLanes>(rows, width, count, x, states, steps);
  for (; x + kQuadLanes <= width; x += kQuadLanes) BackwardColumnBlock<TSteps, 1>(rows, width, count, x, states, steps);
  for (; x < width; ++x) {
    double s = states[x];
    for (int32_t j = count - 1; j >= 0; --j) {
      double& v = rows[static_cast<int64_t>(j) * width + x];
      v = scalar.Backward(s, v);
    }
    states[x] = s;
  }
}

}  // namespace pixtrel::recursive_quads

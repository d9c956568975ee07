#include "processing/geometry/RotateRowsAvx2.h"

#include <immintrin.h>

#include "base/ProcessorFeatures.h"
#include "processing/geometry/RotateLanesAvx2.h"

namespace pixtrel {

namespace {

// The fixed-point weights of four lanes' fractions: FixedWeight, where every fraction lies in
// [0, 1].
__attribute__((target("avx2"))) inline __m128i FixedWeights(__m256d fraction) {
  return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(fraction, _mm256_set1_pd(256)), _mm256_set1_pd(0.5)));
}

// The largest of four 32-bit lanes.
__attribute__((target("avx2"))) inline int32_t LargestLane(__m128i lanes) {
  const __m128i pairs = _mm_max_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm_cvtsi128_si32(_mm_max_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1))));
}

// Each of four 32-bit lanes repeated four times, lanes First and First + 1 of Values.
__attribute__((target("avx2"))) inline __m256i SpreadPairs(__m128i values, int32_t first) {
  const __m256i picks = _mm256_setr_epi32(first, first, first, first, first + 1, first + 1, first + 1, first + 1);
  return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(values), picks);
}

// (256 - w) a + w b per byte channel of two pixels (Pairs: a and b bytes interleaved), as 32-bit
// lanes; WeightPairs holds 256 - w in the low and w in the high half of each lane.
__attribute__((target("avx2"))) inline __m256i MixPairs(__m128i pairs, __m256i weightPairs) {
  return _mm256_madd_epi16(_mm256_cvtepu8_epi16(pairs), weightPairs);
}

// The four pixels' (256 - v) upper + v lower, shifted down 16 bits, for two of them.
__attribute__((target("avx2"))) inline __m256i MixRows(__m256i upper, __m256i lower, __m256i v) {
  const __m256i restV = _mm256_sub_epi32(_mm256_set1_epi32(256), v);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(restV, upper), _mm256_mullo_epi32(v, lower)), 16);
}

// The left and right neighbours of four pixels in one source row, channel by channel side by
// side (left blue, right blue, left green, ...; four channels a pixel): pixels 0 and 1 in
// First, 2 and 3 in Second.
struct TNeighbourPairs {
  __m128i first;
  __m128i second;
};

template <typename Bytes>
inline Bytes Load(const uint8_t* at) {
  Bytes bytes;
  __builtin_memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// Four bytes at each neighbour: at the last source pixel the fourth is the bitmap's spare byte.
__attribute__((target("avx2"))) inline TNeighbourPairs NarrowPairs(const uint8_t* const* pixels) {
  alignas(16) int32_t left[4], right[4];
  for (size_t k = 0; k < 4; ++k) {
    left[k] = Load<int32_t>(pixels[k]);
    right[k] = Load<int32_t>(pixels[k] + 3);
  }
  const __m128i leftBytes = _mm_load_si128(reinterpret_cast<const __m128i*>(left));
  const __m128i rightBytes = _mm_load_si128(reinterpret_cast<const __m128i*>(right));
  return {_mm_unpacklo_epi8(leftBytes, rightBytes), _mm_unpackhi_epi8(leftBytes, rightBytes)};
}

// Eight bytes at each left neighbour hold both (the caller keeps them inside the row); the
// fourth channel comes out 0.
__attribute__((target("avx2"))) inline __m128i WidePair(const uint8_t* first, const uint8_t* second) {
  const __m128i interleave = _mm_setr_epi8(0, 3, 1, 4, 2, 5, -1, -1, 8, 11, 9, 12, 10, 13, -1, -1);
  return _mm_shuffle_epi8(_mm_set_epi64x(Load<int64_t>(second), Load<int64_t>(first)), interleave);
}

__attribute__((target("avx2"))) inline TNeighbourPairs WidePairs(const uint8_t* const* pixels) {
  return {WidePair(pixels[0], pixels[1]), WidePair(pixels[2], pixels[3])};
}

// Four pixels, all inside, to Out. Plain loads: gather instructions are slow on many
// processors.
__attribute__((target("avx2"))) inline void BlendFour(const TRotateSource& source, TLaneSamples column,
                                                      TLaneSamples row, uint8_t* out) {
  const TQuadNeighbours neighbours = QuadNeighbours<3>(source, column, row);
  // Eight bytes from the left neighbour end inside the row up to the third last column.
  const bool wide = LargestLane(column.index) <= source.width - 3;
  const TNeighbourPairs top = wide ? WidePairs(neighbours.tops) : NarrowPairs(neighbours.tops);
  const TNeighbourPairs bottom = wide ? WidePairs(neighbours.bottoms) : NarrowPairs(neighbours.bottoms);
  // 256 - u in the low 16 bits of each lane, u in the high ones.
  const __m128i u = FixedWeights(column.fraction);
  const __m128i uPairs = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), u), _mm_slli_epi32(u, 16));
  const __m256i uFirst = SpreadPairs(uPairs, 0), uSecond = SpreadPairs(uPairs, 2);
  const __m128i v = FixedWeights(row.fraction);
  const __m256i vFirst = SpreadPairs(v, 0), vSecond = SpreadPairs(v, 2);
  const __m256i first = MixRows(MixPairs(top.first, uFirst), MixPairs(bottom.first, uFirst), vFirst);
  const __m256i second = MixRows(MixPairs(top.second, uSecond), MixPairs(bottom.second, uSecond), vSecond);
  // Packing within 128-bit halves orders the pixels 0, 2, 1, 3; the shuffle drops each fourth
  // byte and restores the order.
  const __m256i words = _mm256_packus_epi32(first, second);
  const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
  const __m128i pixels = _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 1, 2, 8, 9, 10, 4, 5, 6, 12, 13, 14, -1, -1, -1, -1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pixels);
  const int32_t last = _mm_extract_epi32(pixels, 2);
  __builtin_memcpy(out + 8, &last, sizeof last);
}

// The gamma-1 rows of a 24-bit image.
struct TFixedPointQuads {
  const TRotateSource& source;
  const TBackMapping& map;
  int32_t y;
  uint8_t* out;

  __attribute__((target("avx2"))) void Four(TLaneSamples column, TLaneSamples row, int32_t x) const {
    BlendFour(source, column, row, out + x * 3);
  }
  void One(int32_t x) const { FixedPointPixel<3>(source, map, x, y, out + x * 3); }
};

}  // namespace

bool HasRotateRowsAvx2() { return ProcessorHasAvx2(); }

__attribute__((target("avx2"))) void FixedPointColorRowAvx2(const TRotateSource& source, const TBackMapping& map,
                                                            int32_t y, uint8_t* out, int32_t from, int32_t to) {
  MapRowInQuads(source, map, y, from, to, TFixedPointQuads{source, map, y, out});
}

}  // namespace pixtrel

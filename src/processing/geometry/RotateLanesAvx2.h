#pragma once
// The back mapping of a rotation four destination pixels at a time in AVX2 double lanes, shared
// by the vector rows of every gamma. Per lane it is exactly TBackMapping's SourceX and SourceY
// (the same operations in the same order, no fused multiply-add) and SampleIndex's index and
// fraction, so the vector rows sample the pixels the scalar rows sample.
#include <immintrin.h>

#include <cstdint>

#include "processing/geometry/RotateSampling.h"

namespace pixtrel {

// One coordinate of four pixels whose lanes all lie inside: the lower source index and the
// weight of the next one.
struct TLaneSamples {
  __m128i index;
  __m256d fraction;
};

__attribute__((target("avx2"))) inline __m256d InsideLanes(__m256d position, int32_t length) {
  return _mm256_and_pd(_mm256_cmp_pd(position, _mm256_set1_pd(-1), _CMP_GT_OQ),
                       _mm256_cmp_pd(position, _mm256_set1_pd(length), _CMP_LT_OQ));
}

__attribute__((target("avx2"))) inline TLaneSamples LaneSamples(__m256d position, int32_t length) {
  const __m128i truncated = _mm256_cvttpd_epi32(position);
  const __m256d fraction = _mm256_max_pd(_mm256_sub_pd(position, _mm256_cvtepi32_pd(truncated)), _mm256_setzero_pd());
  // The last index leans fully on itself through the one before.
  const __m128i last = _mm_cmpeq_epi32(truncated, _mm_set1_epi32(length - 1));
  const __m256d lastLanes = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(last));
  return {_mm_add_epi32(truncated, last), _mm256_blendv_pd(fraction, _mm256_set1_pd(1), lastLanes)};
}

// Maps pixels From .. To - 1 of destination row Y: each group of four pixels whose sources all
// lie inside a source of at least 2 x 2 pixels goes to Quads.Four(column, row, x) with its
// first pixel X; the pixels of groups partly inside and of the last, short group go one at a
// time to Quads.One(x); groups wholly outside keep the background.
template <typename Quads>
__attribute__((target("avx2"))) inline void MapRowInQuads(const TRotateSource& source, const TBackMapping& map,
                                                          int32_t y, int32_t from, int32_t to, const Quads& quads) {
  const int32_t sourceHeight = static_cast<int32_t>(source.rows.size());
  const bool vectors = source.width >= 2 && sourceHeight >= 2;
  // Per lane exactly SourceX and SourceY: (centre + cos dx) - sin dy and (centre + sin dx) + cos dy.
  const __m256d cosine = _mm256_set1_pd(map.cosine), sine = _mm256_set1_pd(map.sine);
  const __m256d centreX = _mm256_set1_pd(map.sourceCentreX), centreY = _mm256_set1_pd(map.sourceCentreY);
  const __m256d sineRow = _mm256_set1_pd(map.sine * (y - map.destCentreY));
  const __m256d cosineRow = _mm256_set1_pd(map.cosine * (y - map.destCentreY));
  int32_t x = from;
  for (; vectors && x + 4 <= to; x += 4) {
    const __m256d dx =
        _mm256_cvtepi32_pd(_mm_sub_epi32(_mm_setr_epi32(x, x + 1, x + 2, x + 3), _mm_set1_epi32(map.destCentreX)));
    const __m256d sourceX = _mm256_sub_pd(_mm256_add_pd(centreX, _mm256_mul_pd(cosine, dx)), sineRow);
    const __m256d sourceY = _mm256_add_pd(_mm256_add_pd(centreY, _mm256_mul_pd(sine, dx)), cosineRow);
    const int inside =
        _mm256_movemask_pd(_mm256_and_pd(InsideLanes(sourceX, source.width), InsideLanes(sourceY, sourceHeight)));
    if (inside == 0) continue;  // all background
    if (inside == 0xF) {
      quads.Four(LaneSamples(sourceX, source.width), LaneSamples(sourceY, sourceHeight), x);
      continue;
    }
    for (int32_t i = x; i < x + 4; ++i) quads.One(i);
  }
  for (; x < to; ++x) quads.One(x);
}

// Where the neighbours of four pixels inside a source start: each pixel's top and bottom rows at
// its left neighbour.
struct TQuadNeighbours {
  const uint8_t* tops[4];
  const uint8_t* bottoms[4];
};

template <int32_t Channels>
__attribute__((target("avx2"))) inline TQuadNeighbours QuadNeighbours(const TRotateSource& source, TLaneSamples column,
                                                                      TLaneSamples row) {
  alignas(16) int32_t rowIndex[4], columnIndex[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(rowIndex), row.index);
  _mm_store_si128(reinterpret_cast<__m128i*>(columnIndex), column.index);
  TQuadNeighbours neighbours;
  for (size_t k = 0; k < 4; ++k) {
    const size_t index = static_cast<size_t>(rowIndex[k]);
    neighbours.tops[k] = source.rows[index] + columnIndex[k] * Channels;
    neighbours.bottoms[k] = source.rows[index + 1] + columnIndex[k] * Channels;
  }
  return neighbours;
}

}  // namespace pixtrel

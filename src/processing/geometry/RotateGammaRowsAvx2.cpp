/*
 * Fills the pixels of one row of a gamma rotation. MapRowInQuads walks the row in groups of four:
 * groups wholly inside go to TGammaQuads::Four, and the other pixels go to One, the scalar
 * GammaPixel. Four takes each neighbour byte to linear light through the table, mixes columns and
 * then rows in double lanes, and compresses back through FromLinearTable channel by channel.
 */
#include "processing/geometry/RotateGammaRowsAvx2.h"

#include <immintrin.h>

#include "image/GammaIndexLanes.h"
#include "processing/geometry/RotateLanesAvx2.h"

namespace pixtrel {

namespace {

// Channel Offset of four neighbours in linear light (ToLinear, widened exactly to double).
__attribute__((target("avx2"))) inline __m256d LinearLanes(const float* toLinear, const uint8_t* const* pixels,
                                                           int32_t offset) {
  // Table floats widen to double exactly, so the lanes hold the same values GammaMix reads through
  // ToLinear.
  return _mm256_cvtps_pd(_mm_setr_ps(toLinear[pixels[0][offset]], toLinear[pixels[1][offset]],
                                     toLinear[pixels[2][offset]], toLinear[pixels[3][offset]]));
}

// RestW a + w b, the products summed in this order as the scalar mix sums them.
__attribute__((target("avx2"))) inline __m256d Mix(__m256d restWeight, __m256d a, __m256d weight, __m256d b) {
  // A separate multiply and add rather than a fused one: fused rounding could differ from the
  // scalar (1 - u) a + u b in the last bit and change a byte.
  return _mm256_add_pd(_mm256_mul_pd(restWeight, a), _mm256_mul_pd(weight, b));
}

template <int32_t Channels>
struct TGammaQuads {
  const TRotateSource& source;
  const TBackMapping& map;
  const TGammaTable& gamma;
  int32_t y;
  uint8_t* out;

  // Four pixels, all inside: per channel the columns mixed, then the rows, as GammaMix does.
  __attribute__((target("avx2"))) void Four(TLaneSamples column, TLaneSamples row, int32_t x) const {
    const TQuadNeighbours n = QuadNeighbours<Channels>(source, column, row);
    const float* toLinear = gamma.ToLinearTable();
    const uint8_t* fromLinear = gamma.FromLinearTable();
    const __m256d u = column.fraction, v = row.fraction;
    // 1 - u is computed in double lanes, as GammaMix computes 1 - n.u, so the weights match it bit
    // for bit.
    const __m256d restU = _mm256_sub_pd(_mm256_set1_pd(1), u), restV = _mm256_sub_pd(_mm256_set1_pd(1), v);
    uint8_t* pixels = out + x * Channels;
    for (int32_t c = 0; c < Channels; ++c) {
      // The neighbour pointers start at the left pixel, so offset Channels + c reaches channel c
      // of the right neighbour.
      const __m256d upper =
          Mix(restU, LinearLanes(toLinear, n.tops, c), u, LinearLanes(toLinear, n.tops, Channels + c));
      const __m256d lower =
          Mix(restU, LinearLanes(toLinear, n.bottoms, c), u, LinearLanes(toLinear, n.bottoms, Channels + c));
      const TIndexLanes indices = FromLinearIndices(static_cast<TLinearLanes>(Mix(restV, upper, v, lower)));
      // Lane k is written to pixel x + k, channel c, which interleaves the four results into the
      // row.
      for (int32_t k = 0; k < 4; ++k) pixels[k * Channels + c] = fromLinear[indices[k]];
    }
  }
  void One(int32_t x) const { GammaPixel<Channels>(source, map, gamma, x, y, out + x * Channels); }
};

}  // namespace

__attribute__((target("avx2"))) void GammaRowAvx2(const TRotateSource& source, int32_t channels,
                                                  const TBackMapping& map, const TGammaTable& gamma, int32_t y,
                                                  uint8_t* out, int32_t from, int32_t to) {
  // Any channel count other than 1 takes the three-byte path.
  if (channels == 1)
    MapRowInQuads(source, map, y, from, to, TGammaQuads<1>{source, map, gamma, y, out});
  else
    MapRowInQuads(source, map, y, from, to, TGammaQuads<3>{source, map, gamma, y, out});
}

}  // namespace pixtrel

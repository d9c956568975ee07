/*
 * Applies a colour matrix to byte pixels one run at a time. Bgr24 rows are split into red, green
 * and blue runs of at most kMatrixRun pixels, and MatrixPlanesOfRun turns each run into one to
 * three output planes. BgrRowOfMatrix goes the other way, from three planes to interleaved Bgr24.
 * Within a run the AVX2 loop takes whole 16-pixel steps where available, and the scalar loop
 * finishes the rest; both add in MatrixSumToByte's order, so either path gives the same bytes.
 */
#include "processing/color/MatrixRows.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/PixelRoundingAvx2.h"
#include "base/ProcessorFeatures.h"
#include "processing/color/MatrixTables.h"

namespace pixtrel {

namespace {

// Bytes of a Bgr24 pixel: blue first.
constexpr int32_t kBlue = 0, kGreen = 1, kRed = 2;

// Pixels per step of the AVX2 loop: one 16-byte load of each input.
constexpr int32_t kAvx2Step = 16;

// Pixels First ... Count - 1 one at a time: the formula the vector loop follows.
void MatrixPlanesScalar(const TColorMatrix& m, int32_t firstPlane, int32_t planes, const uint8_t* c0, const uint8_t* c1,
                        const uint8_t* c2, int32_t first, int32_t count, uint8_t* const* out) {
  // Count is the end index, not a length: with First 32 and Count 37, this does pixels 32 to 36.
  // Row holds the three coefficients and the offset of output plane FirstPlane + p.
  for (int32_t p = 0; p < planes; ++p) {
    const std::array<double, 4>& row = m[firstPlane + p];
    for (int32_t i = first; i < count; ++i)
      out[p][i] = MatrixSumToByte(row[0] * c0[i], row[1] * c1[i], row[2] * c2[i], row[3]);
  }
}

// MatrixSumToByte in four lanes: the products added in its order, then ClampByteLanes.
[[gnu::target("avx2")]] inline __m128i PlaneLanes(const std::array<double, 4>& row, __m256d v0, __m256d v1,
                                                  __m256d v2) {
  // The sum is grouped as ((p0 + p1) + p2) + offset, the same as MatrixSumToByte. Regrouping could
  // change the last bit of some sums and so some rounded bytes.
  const __m256d sum = _mm256_add_pd(
      _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(row[0]), v0), _mm256_mul_pd(_mm256_set1_pd(row[1]), v1)),
                    _mm256_mul_pd(_mm256_set1_pd(row[2]), v2)),
      _mm256_set1_pd(row[3]));
  return ClampByteLanes(sum);
}

// Planes FirstPlane ... FirstPlane + Planes - 1 of M for the first whole steps of 16 pixels;
// returns the number of pixels done.
template <int32_t kPlanes>
[[gnu::target("avx2")]] int32_t MatrixPlanesAvx2(const TColorMatrix& m, int32_t firstPlane, const uint8_t* c0,
                                                 const uint8_t* c1, const uint8_t* c2, int32_t count,
                                                 uint8_t* const* out) {
  // Only whole steps are taken: Count 37 makes 2 steps, or 32 pixels, and leaves 5 for the scalar
  // loop, so no load or store runs past the run.
  const int32_t steps = count / kAvx2Step;
  for (int32_t s = 0; s < steps; ++s) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(s) * kAvx2Step;
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0 + at));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c1 + at));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c2 + at));
    __m128i lanes[kPlanes][4];  // NOLINT(*-avoid-c-arrays): std::array drops the vector attributes
    // Each 16-byte load is taken as four groups of four pixels, one __m256d per group. Each input
    // is converted once and shared by all kPlanes planes.
    for (int32_t g = 0; g < 4; ++g) {
      const __m256d v0 = ByteQuarterToDoubles(b0, g), v1 = ByteQuarterToDoubles(b1, g);
      const __m256d v2 = ByteQuarterToDoubles(b2, g);
      for (int32_t p = 0; p < kPlanes; ++p) lanes[p][g] = PlaneLanes(m[firstPlane + p], v0, v1, v2);
    }
    for (int32_t p = 0; p < kPlanes; ++p) {
      const __m128i bytes = PackByteLanes(lanes[p][0], lanes[p][1], lanes[p][2], lanes[p][3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[p] + at), bytes);
    }
  }
  return steps * kAvx2Step;
}

template <int32_t kPlanes>
void MatrixPlanes(const TColorMatrix& m, int32_t firstPlane, const uint8_t* c0, const uint8_t* c1, const uint8_t* c2,
                  int32_t count, uint8_t* const* out) {
  // Without AVX2 the vector loop is skipped, so the scalar loop starts at pixel 0 and does the
  // whole run.
  const int32_t done = ProcessorHasAvx2() ? MatrixPlanesAvx2<kPlanes>(m, firstPlane, c0, c1, c2, count, out) : 0;
  MatrixPlanesScalar(m, firstPlane, kPlanes, c0, c1, c2, done, count, out);
}

}  // namespace

void MatrixPlanesOfRun(const TColorMatrix& matrix, int32_t firstPlane, int32_t planes, const uint8_t* c0,
                       const uint8_t* c1, const uint8_t* c2, int32_t count, uint8_t* const* out) {
  // The plane count picks the template instance; any value other than 1 or 2 runs three planes.
  switch (planes) {
    case 1: return MatrixPlanes<1>(matrix, firstPlane, c0, c1, c2, count, out);
    case 2: return MatrixPlanes<2>(matrix, firstPlane, c0, c1, c2, count, out);
    default: return MatrixPlanes<3>(matrix, firstPlane, c0, c1, c2, count, out);
  }
}

// The __restrict pointers let the compiler vectorise the gather, and target_clones builds an AVX2
// and a default version chosen by the processor at run time.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void SplitBgrRun(
    const uint8_t* __restrict bgr, int32_t count, uint8_t* __restrict red, uint8_t* __restrict green,
    uint8_t* __restrict blue) {
  for (int32_t i = 0; i < count; ++i) {
    red[i] = bgr[3 * i + kRed];
    green[i] = bgr[3 * i + kGreen];
    blue[i] = bgr[3 * i + kBlue];
  }
}

[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void MergeBgrRun(
    const uint8_t* __restrict red, const uint8_t* __restrict green, const uint8_t* __restrict blue, int32_t count,
    uint8_t* __restrict bgr) {
  for (int32_t i = 0; i < count; ++i) {
    bgr[3 * i + kRed] = red[i];
    bgr[3 * i + kGreen] = green[i];
    bgr[3 * i + kBlue] = blue[i];
  }
}

void MatrixPlanesOfBgrRow(const TColorMatrix& matrix, int32_t firstPlane, int32_t planes, const uint8_t* bgr,
                          int32_t width, uint8_t* const* out) {
  // Width 600 is done as runs of 256, 256 and 88 pixels, so each stack buffer never needs more
  // than kMatrixRun bytes.
  alignas(32) std::array<uint8_t, kMatrixRun> red, green, blue;
  for (int32_t x = 0; x < width; x += kMatrixRun) {
    const int32_t count = std::min(kMatrixRun, width - x);
    SplitBgrRun(bgr + 3 * static_cast<ptrdiff_t>(x), count, red.data(), green.data(), blue.data());
    // Unused plane slots are null, which is harmless because MatrixPlanes with Planes planes only
    // touches Out[0] through Out[Planes - 1].
    const std::array<uint8_t*, 3> targets{out[0] + x, planes > 1 ? out[1] + x : nullptr,
                                          planes > 2 ? out[2] + x : nullptr};
    MatrixPlanesOfRun(matrix, firstPlane, planes, red.data(), green.data(), blue.data(), count, targets.data());
  }
}

void BgrRowOfMatrix(const TColorMatrix& matrix, const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, int32_t width,
                    uint8_t* bgr) {
  alignas(32) std::array<uint8_t, kMatrixRun> red, green, blue;
  const std::array<uint8_t*, 3> rgb{red.data(), green.data(), blue.data()};
  // The inputs are already planar, so each run just offsets them by x. The three output planes
  // land in red, green and blue and are then interleaved into Bgr at 3 x x.
  for (int32_t x = 0; x < width; x += kMatrixRun) {
    const int32_t count = std::min(kMatrixRun, width - x);
    MatrixPlanesOfRun(matrix, 0, 3, c0 + x, c1 + x, c2 + x, count, rgb.data());
    MergeBgrRun(red.data(), green.data(), blue.data(), count, bgr + 3 * static_cast<ptrdiff_t>(x));
  }
}

}  // namespace pixtrel

#include "processing/color/MatrixRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "processing/color/ColorMatrix.h"

namespace pixtrel {
namespace {

// Byte inputs: every value on each input, the three inputs out of step, so that each matrix meets
// ties (x.5 for the 0.5 rows), negative sums and sums above 255.
std::vector<uint8_t> Input(int32_t count, int32_t seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * (2 * seed + 1) + seed);
  return bytes;
}

// The matrices the program splits and merges with, and rows made to hit the edges of the
// rounding: halves (to even), -0.5, sums past 255, and infinite and NaN sums (255 + 255 at
// 1e308 overflows; its difference is NaN, which gives 0).
std::vector<TColorMatrix> Matrices() {
  constexpr double kHuge = 1e308;
  const TColorMatrix edges = {{{0.5, 0, 0, 0}, {-0.5, 0.5, 0, -0.5}, {kHuge, -kHuge, 0, 0}, {0, 0, 0, 1}}};
  const TColorMatrix overflow = {{{kHuge, kHuge, 0, 0}, {-kHuge, -kHuge, 0, 0}, {1, 1, 1, 0.5}, {0, 0, 0, 1}}};
  return {YCbCrFullMatrix, InverseYCbCrFullMatrix(), YIQMatrix, InverseYIQMatrix(),
          CMYMatrix,       YCbCrCompressedMatrix,    edges,     overflow};
}

// Every set of planes one pass can make (one alone, two neighbours, all three) equals
// TransformToBytes pixel by pixel, for lengths around the 16-pixel steps of the vector loop and
// past a run, and writes nothing past its length.
TEST(MatrixRows, RunsEqualTransformToBytes) {
  const std::vector<uint8_t> c0 = Input(300, 1), c1 = Input(300, 4), c2 = Input(300, 9);
  const struct { int32_t first, planes; } passes[] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}};
  int32_t matrixIndex = 0;
  for (const TColorMatrix& m : Matrices()) {
    SCOPED_TRACE(matrixIndex++);
    for (int32_t count : {0, 1, 15, 16, 17, 47, 256, 300})
      for (const auto& pass : passes) {
        SCOPED_TRACE(testing::Message() << count << " pixels, planes from " << pass.first << ", " << pass.planes);
        std::vector<uint8_t> out[3];
        uint8_t* targets[3] = {};
        for (int32_t p = 0; p < pass.planes; ++p) {
          out[p].assign(static_cast<size_t>(count) + 1, 77);
          targets[p] = out[p].data();
        }
        MatrixPlanesOfRun(m, pass.first, pass.planes, c0.data(), c1.data(), c2.data(), count, targets);
        for (int32_t i = 0; i < count; ++i) {
          const TColorTriple expected = TransformToBytes(m, c0[i], c1[i], c2[i]);
          for (int32_t p = 0; p < pass.planes; ++p) ASSERT_EQ(out[p][i], expected[pass.first + p]) << "pixel " << i;
        }
        for (int32_t p = 0; p < pass.planes; ++p) EXPECT_EQ(out[p][count], 77);
      }
  }
}

// A Bgr24 row (blue first) longer than a run: its planes equal the pixels' transform, one plane
// or all three; the row made back through a matrix equals the transform of the planes; splitting
// then merging the channels gives the row back.
TEST(MatrixRows, BgrRowsEqualTransformToBytes) {
  const int32_t width = 601;
  const std::vector<uint8_t> bgr = Input(3 * width, 5);
  std::vector<uint8_t> luma(width), planes[3] = {luma, luma, luma};
  uint8_t* lumaOut = luma.data();
  uint8_t* planesOut[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
  MatrixPlanesOfBgrRow(YCbCrFullMatrix, 0, 1, bgr.data(), width, &lumaOut);
  MatrixPlanesOfBgrRow(YCbCrFullMatrix, 0, 3, bgr.data(), width, planesOut);
  std::vector<uint8_t> back(3 * width);
  BgrRowOfMatrix(InverseYCbCrFullMatrix(), planes[0].data(), planes[1].data(), planes[2].data(), width, back.data());
  for (int32_t x = 0; x < width; ++x) {
    const TColorTriple ycc = TransformToBytes(YCbCrFullMatrix, bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
    ASSERT_EQ(luma[x], ycc[0]) << x;
    for (int32_t p = 0; p < 3; ++p) ASSERT_EQ(planes[p][x], ycc[p]) << x;
    const TColorTriple rgb = TransformToBytes(InverseYCbCrFullMatrix(), ycc[0], ycc[1], ycc[2]);
    ASSERT_EQ(back[3 * x], rgb[2]) << x;
    ASSERT_EQ(back[3 * x + 1], rgb[1]) << x;
    ASSERT_EQ(back[3 * x + 2], rgb[0]) << x;
  }
  std::vector<uint8_t> red(width), green(width), blue(width), merged(3 * width);
  SplitBgrRun(bgr.data(), width, red.data(), green.data(), blue.data());
  EXPECT_EQ(red[3], bgr[11]);
  EXPECT_EQ(blue[3], bgr[9]);
  MergeBgrRun(red.data(), green.data(), blue.data(), width, merged.data());
  EXPECT_EQ(merged, bgr);
}

}  // namespace
}  // namespace pixtrel

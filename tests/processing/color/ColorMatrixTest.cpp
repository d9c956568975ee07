#include "processing/color/ColorMatrix.h"

#include <gtest/gtest.h>

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/ColorTestImages.h"

namespace pixtrel {
namespace {

using testing::AllColorsImage;
using testing::LargestByteDifference;

TEST(ColorMatrix, KnownColors) {
  // White: full luminance, both colour differences 127.5 up to the coefficients' rounding.
  const auto white = TransformToDoubles(YCbCrFullMatrix, 255, 255, 255);
  EXPECT_NEAR(white[0], 255, 1e-9);
  EXPECT_NEAR(white[1], 127.5, 0.01);
  EXPECT_NEAR(white[2], 127.5, 0.01);
  // Cb's coefficients sum to -0.00001: 127.49745 rounds down; Cr is 127.5, to even.
  EXPECT_EQ(TransformToBytes(YCbCrFullMatrix, 255, 255, 255), (TColorTriple{255, 127, 128}));
  // Studio range: black and white at 16 and 235, grey axis at 128.
  EXPECT_EQ(TransformToBytes(YCbCrCompressedMatrix, 0, 0, 0), (TColorTriple{16, 128, 128}));
  EXPECT_EQ(TransformToBytes(YCbCrCompressedMatrix, 255, 255, 255), (TColorTriple{235, 128, 128}));
  EXPECT_EQ(TransformToBytes(CMYMatrix, 10, 200, 255), (TColorTriple{245, 55, 0}));
  // Bytes clamp; singles keep what the matrix gives.
  EXPECT_EQ(TransformToBytes(YIQMatrix, 255, 0, 0)[1], 255);  // 127.5 + 152
  EXPECT_FLOAT_EQ(TransformToSingles(YIQMatrix, 255, 0, 0)[1], static_cast<float>(127.5 + 0.596 * 255));
  // Halves go to even: 0.5 * 1 + 0.5 * 0 ... through the luminance row of a crafted matrix.
  TColorMatrix half = RGBMatrix;
  half[0] = {0.5, 0, 0, 0};
  EXPECT_EQ(TransformToBytes(half, 1, 0, 0)[0], 0);
  EXPECT_EQ(TransformToBytes(half, 3, 0, 0)[0], 2);
}

TEST(ColorMatrix, InversesUndoTheirMatrices) {
  const struct {
    const char* label;
    const TColorMatrix& matrix;
    TColorMatrix inverse;
  } cases[] = {{"YCbCr full", YCbCrFullMatrix, InverseYCbCrFullMatrix()},
               {"YIQ", YIQMatrix, InverseYIQMatrix()},
               {"YCbCr compressed", YCbCrCompressedMatrix, InvertColorMatrix(YCbCrCompressedMatrix)},
               {"CMY", CMYMatrix, CMYMatrix}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t k = 0; k < 4; ++k) {
        double product = 0;
        for (int32_t j = 0; j < 4; ++j) product += c.inverse[r][j] * c.matrix[j][k];
        EXPECT_NEAR(product, r == k ? 1 : 0, 1e-12) << r << "," << k;
      }
  }
  // The textbook inverse of full-range YCbCr: red = Y + 1.402 (Cr - 127.5).
  EXPECT_NEAR(InverseYCbCrFullMatrix()[0][2], 1.402, 1e-4);
  EXPECT_NEAR(InverseYCbCrFullMatrix()[2][1], 1.772, 1e-4);
}

// Every 24-bit colour split into planes and merged back through the inverse.
TEST(ColorMatrix, RoundTripOverAllColors) {
  const TLinearBitmap image = AllColorsImage();
  const struct {
    const char* label;
    const TColorMatrix& matrix;
    TColorMatrix inverse;
    int32_t bound;
  } cases[] = {
      {"YCbCr full", YCbCrFullMatrix, InverseYCbCrFullMatrix(), 1},
      {"CMY", CMYMatrix, CMYMatrix, 0},
      {"YCbCr compressed", YCbCrCompressedMatrix, InvertColorMatrix(YCbCrCompressedMatrix), 2},
      // I and Q leave the byte range for saturated colours and are clamped: measured once, pinned.
      {"YIQ", YIQMatrix, InverseYIQMatrix(), 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TLinearBitmap p1, p2, p3, merged;
    SplitWithMatrix(image, p1, p2, c.matrix, p3);
    // The split's tables give what one pixel through the matrix gives, for every colour.
    int32_t differing = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < image.Width(); ++x) {
        const uint8_t* bgr = image.PixelAddress(x, y);
        differing += TransformToBytes(c.matrix, bgr[2], bgr[1], bgr[0]) !=
                     TColorTriple{p1.Row(y)[x], p2.Row(y)[x], p3.Row(y)[x]};
      }
    EXPECT_EQ(differing, 0);
    MergeWithMatrix(p1, p2, p3, c.inverse, merged);
    EXPECT_EQ(LargestByteDifference(merged, image), c.bound);
  }
}

TEST(ColorMatrix, MergeIsTheSameOnOneAndTwoThreads) {
  TLinearBitmap image(61, 47, TPixelFormat::Bgr24);
  for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(i * 37 + i / 7);
  const TPlaneTriple planes = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
  TLinearBitmap one, two;
  {
    ProcessorCountOverride single(1);
    MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), one);
  }
  {
    ProcessorCountOverride dual(2);
    MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), two);
  }
  EXPECT_EQ(LargestByteDifference(one, two), 0);
  EXPECT_LE(LargestByteDifference(one, image), 1);
}

}  // namespace
}  // namespace pixtrel

/*
 * Exercises TFloatMap32's conversions to and from TFloatMap and 8-bit bitmaps, its element-wise
 * operations, transposing and saving, which TFloatMap can read back. It also checks the 3x3
 * projective and 4x4 affine helpers of TransformHelpers, including that a singular matrix is
 * reported and left unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "maps/FloatMap32.h"
#include "maps/MapTestSupport.h"
#include "maps/TransformHelpers.h"
#include "streams/MemStream.h"

namespace pixtrel {
namespace {

TEST(FloatMap32, ConversionsAndElementOperations) {
  TFloatMap32 map;
  map.Assign(testing::FloatMapOf(3, 2, {1.5, -2, 300, 254.5, NAN, 0.25}));
  EXPECT_EQ(map.ElementAt(0, 0), 1.5f);
  TLinearBitmap bitmap;
  map.AssignTo(bitmap);
  // The values 1.5, -2, 300, 254.5, NaN and 0.25 become 2 and 254 by round-half-to-even, 0 and 255
  // by clamping, 0 for NaN, and 0 by rounding.
  const uint8_t expected[6] = {2, 0, 255, 254, 0, 0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(bitmap.Row(i / 3)[i % 3], expected[i]) << i;

  TFloatMap32 ramp;
  ramp.Assign(testing::FloatMapOf(4, 1, {0, 5, 10, 20}));
  // Over the range 0 to 10, each value is scaled by 25.5: 5 becomes 127.5 and rounds to 128, and
  // 20 becomes 510 and clamps to 255.
  ramp.ToBitmapRange(bitmap, 10, 0);
  EXPECT_EQ(bitmap.Row(0)[0], 0);
  EXPECT_EQ(bitmap.Row(0)[1], 128);  // 127.5 to even
  EXPECT_EQ(bitmap.Row(0)[3], 255);

  TFloatMap32 other(ramp);
  other.SubtractFrom(10);  // 10 5 0 -10
  // The element-wise minimum of 0 5 10 20 and 10 5 0 -10 is 0 5 0 -10.
  ramp.MinWith(other);
  EXPECT_EQ(ramp.ElementAt(3, 0), -10.f);
  // Clamping to -1..4 turns 0 5 0 -10 into 0 4 0 -1.
  ramp.Clamp(4, -1);
  EXPECT_EQ(ramp.ElementAt(3, 0), -1.f);
  EXPECT_EQ(ramp.ElementAt(1, 0), 4.f);
  ramp.Multiply(0);
  EXPECT_EQ(ramp.Mean(), 0.f);

  TFloatMap32 tall(2, 3);
  for (int32_t i = 0; i < 6; ++i) tall.Elements()[i] = static_cast<float>(i);
  // The 2x3 map becomes 3x2: element 5 moves from (1, 2) to (2, 1), and the mean stays (0 + ... +
  // 5) / 6 = 2.5.
  tall.Transpose();
  EXPECT_EQ(tall.Width(), 3);
  EXPECT_EQ(tall.ElementAt(2, 1), 5.f);
  EXPECT_EQ(tall.Mean(), 2.5f);

  // Saved as doubles in the own format.
  TMemStream stream;
  tall.SaveToStream(stream);
  // The stream must be rewound before each load, since saving left its position at the end.
  stream.Seek(0);
  TFloatMap back;
  back.LoadFromStream(stream);
  EXPECT_EQ(back.ElementAt(2, 1), 5.0);
  stream.Seek(0);
  TFloatMap32 back32;
  back32.LoadFromStream(stream);
  EXPECT_EQ(back32.ElementAt(2, 1), 5.f);
}

TEST(TransformHelpers, InverseMatricesAndProjection) {
  // m doubles x and adds 1, and quadruples y and adds 2, so (3, 5) maps to (7, 22).
  TMatrix3 m = {2, 0, 1, 0, 4, 2, 0, 0, 1};
  TMatrix3 inverse = m;
  ASSERT_TRUE(Invert3(inverse));
  double x, y;
  ApplyProjective(m, 3, 5, x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 22);
  ApplyProjective(inverse, x, y, x, y);
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_DOUBLE_EQ(y, 5);
  // The second row is twice the first, so the determinant is zero.
  TMatrix3 singular = {1, 2, 3, 2, 4, 6, 0, 0, 1};
  const TMatrix3 before = singular;
  EXPECT_FALSE(Invert3(singular));
  EXPECT_EQ(singular, before);

  const TMatrix4 affine = {1, 2, 0, 5, 0, 1, 0, -3, 0, 0, 2, 1, 0, 0, 0, 1};
  TMatrix4 result;
  ASSERT_TRUE(InvertAffine4(affine, result));
  // affine times result must give the identity to within 1e-15.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double product = 0;
      for (int k = 0; k < 4; ++k) product += affine[4 * r + k] * result[4 * k + c];
      EXPECT_NEAR(product, r == c ? 1 : 0, 1e-15);
    }
  // The all-zero second row makes this matrix singular.
  const TMatrix4 flat = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_FALSE(InvertAffine4(flat, result));
}

}  // namespace
}  // namespace pixtrel

/*
 * Checks CombineTwo, which joins two Indexed8 planes byte by byte, against expected results stored
 * in a binary reference file. The file holds plane A, plane B and one expected plane per
 * operation, each kWidth by kHeight. Each case combines into a fresh image and again into a copy
 * of A, so writing over an input must give the same bytes. A second test pins the messages for
 * mismatched sizes, wrong formats and refused operation numbers, and checks that the destination
 * stays empty.
 */
#include "processing/color/CombineTwo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/color/ColorTestImages.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::PlaneFromBytes;

constexpr int32_t kWidth = 37, kHeight = 23, kPlaneBytes = kWidth * kHeight;

// combine.bin of tests/data/colour/make_references.py: A, B, then one result per operation.
TEST(CombineTwo, EqualsNumpy) {
  const std::vector<uint8_t> data = testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/colour/combine.bin");
  // Nine planes: A, B and the seven results, in the order of the cases below.
  ASSERT_EQ(data.size(), size_t{kPlaneBytes} * 9);
  const TLinearBitmap a = PlaneFromBytes(data.data(), kWidth, kHeight);
  const TLinearBitmap b = PlaneFromBytes(data.data() + kPlaneBytes, kWidth, kHeight);
  const struct {
    int32_t operation, offset;
  } cases[] = {{CombineSubtract, 128}, {CombineAdd, -40}, {CombineAnd, 0}, {CombineOr, 0},
               {CombineXor, 0},        {CombineMin, 0},   {CombineMax, 0}};
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].operation);
    // Result k follows A and B, hence the offset of k + 2 planes.
    const TLinearBitmap expected = PlaneFromBytes(data.data() + (k + 2) * kPlaneBytes, kWidth, kHeight);
    TLinearBitmap dest;
    CombineTwo(a, b, dest, cases[k].operation, cases[k].offset);
    EXPECT_EQ(testing::LargestByteDifference(dest, expected), 0);
    // Into A itself.
    TLinearBitmap inPlace;
    inPlace.Assign(a);
    // Source and destination are the same bitmap here.
    CombineTwo(inPlace, b, inPlace, cases[k].operation, cases[k].offset);
    EXPECT_EQ(testing::LargestByteDifference(inPlace, expected), 0);
  }
  // Equal images with offset 128 give 128 everywhere.
  TLinearBitmap same;
  // A minus A is 0 at every pixel, so each byte is just the offset.
  CombineTwo(a, a, same, CombineSubtract, 128);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) ASSERT_EQ(same.Row(y)[x], 128);
}

TEST(CombineTwo, RefusesMismatchesAndUnknownOperations) {
  TLinearBitmap a(8, 6, TPixelFormat::Indexed8), taller(8, 7, TPixelFormat::Indexed8);
  TLinearBitmap color(8, 6, TPixelFormat::Bgr24), dest;
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { CombineTwo(a, taller, dest, CombineAdd, 0); }), "Invalid bitmap size");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { CombineTwo(a, color, dest, CombineAdd, 0); }), "Unsupported pixel format");
  for (int32_t operation : {-1, 2, 3, 9})
    EXPECT_EQ(MessageOf<ELinearBitmap>([&] { CombineTwo(a, a, dest, operation, 0); }), "Operation not supported");
  // None of the refused calls may leave an image in dest.
  EXPECT_FALSE(dest.HasImage());
}

}  // namespace
}  // namespace pixtrel

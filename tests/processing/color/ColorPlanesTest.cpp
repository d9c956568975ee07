/*
 * Checks that splitting a Bgr24 image into three Indexed8 planes and merging them back agrees with
 * per-pixel conversions: the plain RGB channels, matrix models, and the non-linear HSI and Lab
 * functions. Each test builds a deterministic pattern image, splits it, compares every plane byte
 * with the matching pixel function, then merges and measures the result with
 * LargestByteDifference. Thread-count overrides show that splitting and merging give identical
 * bytes on one and two threads. The last test pins the error messages for wrong formats and
 * mismatched sizes.
 */
#include "processing/color/ColorPlanes.h"

#include <gtest/gtest.h>

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorTestImages.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/color/TransformPixels.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::LargestByteDifference;
using testing::MessageOf;

// Fills every byte of a row, so blue, green and red bytes take the same formula. For example, byte
// x 1 of row 1 gets 29 + 83 + 1 = 113.
TLinearBitmap PatternImage(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 29 + y * 83 + x * y);
  return image;
}

TEST(ColorPlanes, RGBPlanesHoldTheChannels) {
  const TLinearBitmap image = PatternImage(13, 9);
  const TPlaneTriple planes = SplitPlanes(image);
  for (const TLinearBitmap& plane : planes) {
    EXPECT_EQ(plane.PixelFormat(), TPixelFormat::Indexed8);
    EXPECT_TRUE(plane.IsGrayScale());
  }
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      // Bgr24 stores blue first, so plane 0 (red) is byte 2 and plane 2 (blue) is byte 0.
      const uint8_t* bgr = image.PixelAddress(x, y);
      ASSERT_EQ(planes[0].Row(y)[x], bgr[2]);
      ASSERT_EQ(planes[1].Row(y)[x], bgr[1]);
      ASSERT_EQ(planes[2].Row(y)[x], bgr[0]);
    }
  TLinearBitmap merged;
  MergeRGB(planes[0], planes[1], planes[2], merged);
  EXPECT_EQ(merged.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(LargestByteDifference(merged, image), 0);
  // The identity matrix gives the same planes.
  const TPlaneTriple viaMatrix = SplitPlanesWithMatrix(image, RGBMatrix);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(LargestByteDifference(viaMatrix[k], planes[k]), 0);
}

// Split and merge through the non-linear models equal the pixel functions, on 1 and 2 threads.
TEST(ColorPlanes, FunctionsAgreeWithPixelsOnAnyThreadCount) {
  const TLinearBitmap image = PatternImage(37, 29);
  const struct {
    const char* label;
    TPixelFunction forward, back;
  } models[] = {{"HSI", RGBToHSI, HSIToRGB}, {"Lab", RGBToLab, LabToRGB}};
  for (const auto& model : models) {
    SCOPED_TRACE(model.label);
    // Indexed by thread count minus one: merged[0] holds the single-thread result and merged[1]
    // the two-thread one.
    TLinearBitmap merged[2];
    for (int32_t threads : {1, 2}) {
      // The override lasts for one loop iteration, covering both the split and the merge below.
      ProcessorCountOverride count(threads);
      TLinearBitmap p1, p2, p3;
      SplitWithFunction(image, p1, p2, model.forward, p3);
      for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
          const uint8_t* bgr = image.PixelAddress(x, y);
          const TColorTriple expected = model.forward(bgr[2], bgr[1], bgr[0]);
          ASSERT_EQ((TColorTriple{p1.Row(y)[x], p2.Row(y)[x], p3.Row(y)[x]}), expected) << x << "," << y;
        }
      MergeWithFunction(p1, p2, p3, model.back, merged[threads - 1]);
    }
    EXPECT_EQ(LargestByteDifference(merged[0], merged[1]), 0);
    // Transforming the pixels in place gives the planes in the red, green, blue bytes.
    TLinearBitmap transformed;
    // A copy is needed because TransformPixelsWithFunction rewrites its argument, and the split
    // below must still read the untouched image.
    transformed.Assign(image);
    TransformPixelsWithFunction(transformed, model.forward);
    TLinearBitmap p1, p2, p3;
    SplitWithFunction(image, p1, p2, model.forward, p3);
    TLinearBitmap expected;
    // MergeRGB puts planes 1, 2 and 3 into the red, green and blue bytes, so this is the image the
    // in-place transform must equal.
    MergeRGB(p1, p2, p3, expected);
    EXPECT_EQ(LargestByteDifference(transformed, expected), 0);
  }
}

TEST(ColorPlanes, TransformPixelsIntoDestLeavesTheSource) {
  TLinearBitmap image = PatternImage(11, 7);
  TLinearBitmap original;
  original.Assign(image);
  TLinearBitmap dest;
  // Given a destination, the transform writes there; the next check shows the source keeps its
  // bytes.
  TransformPixels(image, YCbCrFullMatrix, &dest);
  EXPECT_EQ(LargestByteDifference(image, original), 0);
  const TPlaneTriple planes = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
  TLinearBitmap expected;
  MergeRGB(planes[0], planes[1], planes[2], expected);
  EXPECT_EQ(LargestByteDifference(dest, expected), 0);
  // Without a destination, the same transform overwrites the image itself.
  TransformPixels(image, YCbCrFullMatrix);
  EXPECT_EQ(LargestByteDifference(image, expected), 0);
}

TEST(ColorPlanes, RefusesWrongFormatsAndSizes) {
  // wide differs from gray in width only, so it triggers the size checks. out is shared by every
  // call and must stay empty after all of them fail.
  TLinearBitmap gray(8, 8, TPixelFormat::Indexed8), wide(9, 8, TPixelFormat::Indexed8), out;
  TLinearBitmap color(8, 8, TPixelFormat::Bgr24);
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { SplitPlanes(gray); }), "Unsupported pixel format");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { SplitWithFunction(gray, out, out, RGBToHSI, out); }),
            "Unsupported pixel format");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { TransformPixels(gray, YIQMatrix); }), "Unsupported pixel format");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { MergeRGB(gray, wide, gray, out); }), "Invalid bitmap size");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { MergeWithMatrix(gray, gray, wide, RGBMatrix, out); }),
            "Invalid bitmap size");
  // color has the same size as gray, so only its format can cause this refusal.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { MergeWithFunction(gray, color, gray, HSIToRGB, out); }),
            "Unsupported pixel format");
  EXPECT_FALSE(out.HasImage());
}

}  // namespace
}  // namespace pixtrel

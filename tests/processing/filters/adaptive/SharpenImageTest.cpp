#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Arithmetic.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/SharpenImage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;

TEST(SharpenImage, EdgeDetectionZeroCopiesTheImage) {
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24})
    for (bool separate : {false, true}) {
      const TLinearBitmap source = RandomImage(20, 15, format, 3);
      TSharpenImage sharpen(source, separate);
      TLinearBitmap result;
      sharpen.Apply(10, 0, result);
      EXPECT_TRUE(SamePixels(result, source));
      EXPECT_EQ(sharpen.HighPassRuns(), 0);
    }
}

TEST(SharpenImage, GrayPlaneGainsKTimesItsHighPass) {
  const TLinearBitmap source = RandomImage(23, 17, TPixelFormat::Indexed8, 8);
  TFloatMap highPass;
  highPass.Assign(source);
  HighPass(highPass, kBothDirections, nullptr, nullptr, 1.5);
  const double k = 4 * (1.5 + 1) / (1.5 * 1.5);
  TLinearBitmap expected(source);
  for (int32_t y = 0; y < 17; ++y)
    for (int32_t x = 0; x < 23; ++x)
      expected.RowAddress(y)[x] = ClampByte(k * highPass.ElementAt(x, y) + source.RowAddress(y)[x]);
  TSharpenImage sharpen(source, false);
  TLinearBitmap result;
  sharpen.Apply(4, 3, result);
  EXPECT_TRUE(SamePixels(result, expected));
  EXPECT_FALSE(SamePixels(result, source));
}

// In brightness each pixel goes to full-range Y, Cb, Cr, Y gains k times the high-pass of the Y
// plane and the three come back through the inverse matrix: the same bytes from the row-by-row
// path, on 1 and 2 threads, for a row longer than the runs the rows are taken in and more rows
// than one band. The expected bytes are made one pixel at a time.
TEST(SharpenImage, BrightnessEqualsSplitBoostAndMerge) {
  const int32_t width = 300, height = 41;
  const TLinearBitmap source = RandomImage(width, height, TPixelFormat::Bgr24, 11);
  auto ycc = [&](int32_t x, int32_t y) {
    const uint8_t* bgr = source.PixelAddress(x, y);
    return TransformToBytes(YCbCrFullMatrix, bgr[2], bgr[1], bgr[0]);
  };
  TFloatMap highPass(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) highPass.RowAt(y)[x] = ycc(x, y)[0];
  HighPass(highPass, kBothDirections, nullptr, nullptr, 1.5);
  const double k = 4 * (1.5 + 1) / (1.5 * 1.5);
  TLinearBitmap expected(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const TColorTriple planes = ycc(x, y);
      const uint8_t luma = ClampByte(k * highPass.ElementAt(x, y) + planes[0]);
      const TColorTriple rgb = TransformToBytes(InverseYCbCrFullMatrix(), luma, planes[1], planes[2]);
      uint8_t* out = expected.PixelAddress(x, y);
      out[0] = rgb[2];
      out[1] = rgb[1];
      out[2] = rgb[0];
    }
  for (int32_t threads : {1, 2}) {
    ProcessorCountOverride count(threads);
    TSharpenImage sharpen(source, false);
    TLinearBitmap streamed, kept;
    sharpen.Apply(4, 3, streamed);
    sharpen.Apply(4, 3, kept);  // the second call keeps the high-pass
    EXPECT_TRUE(SamePixels(streamed, expected)) << threads;
    EXPECT_TRUE(SamePixels(kept, expected)) << threads;
  }
}

// The first call streams the high-pass; the second with the same edge detection keeps it, and
// the calls after it reuse it. Streamed and kept high-passes give the same bytes.
TEST(SharpenImage, HighPassIsKeptWhileOnlyTheStrengthMoves) {
  TSharpenImage sharpen(RandomImage(20, 15, TPixelFormat::Bgr24, 4), true);
  TLinearBitmap weak, strong, weakAgain, otherEdge;
  sharpen.Apply(5, 2, weak);
  EXPECT_EQ(sharpen.HighPassRuns(), 1);
  sharpen.Apply(50, 2, strong);
  EXPECT_EQ(sharpen.HighPassRuns(), 2);
  EXPECT_FALSE(SamePixels(weak, strong));
  sharpen.Apply(5, 2, weakAgain);
  EXPECT_EQ(sharpen.HighPassRuns(), 2);
  EXPECT_TRUE(SamePixels(weakAgain, weak));
  sharpen.Apply(5, 4, otherEdge);
  EXPECT_EQ(sharpen.HighPassRuns(), 3);
  TLinearBitmap fresh;
  TSharpenImage(RandomImage(20, 15, TPixelFormat::Bgr24, 4), true).Apply(5, 4, fresh);
  EXPECT_TRUE(SamePixels(otherEdge, fresh));
}

TEST(SharpenImage, ColorIsSharpenedInBrightnessOrInEachPlane) {
  // A grey picture in a colour image. Planes taken separately sharpen each channel alike, so it
  // stays grey; in brightness only Y changes, and the colour stays within the rounding of the
  // chroma planes.
  const TLinearBitmap gray = RandomImage(20, 15, TPixelFormat::Indexed8, 6);
  TLinearBitmap color(20, 15, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x)
      for (int32_t c = 0; c < 3; ++c) color.RowAddress(y)[3 * x + c] = gray.RowAddress(y)[x];
  TLinearBitmap separate, brightness;
  TSharpenImage(color, true).Apply(10, 2, separate);
  TSharpenImage(color, false).Apply(10, 2, brightness);
  TLinearBitmap red, green, blue;
  SplitRGB(separate, red, green, blue);
  EXPECT_TRUE(SamePixels(red, green));
  EXPECT_TRUE(SamePixels(red, blue));
  TSharpenImage grayAlone(gray, false);
  TLinearBitmap sharpenedGray;
  grayAlone.Apply(10, 2, sharpenedGray);
  EXPECT_TRUE(SamePixels(red, sharpenedGray));
  EXPECT_FALSE(SamePixels(brightness, color));
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const uint8_t* pixel = brightness.PixelAddress(x, y);
      EXPECT_LE(std::abs(pixel[0] - pixel[2]), 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace pixtrel

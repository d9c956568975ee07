// Colour planes as float maps: split, merge and conversion between models.
#include "processing/color/FloatPlanes.h"

#include <gtest/gtest.h>

#include <random>

#include "base/Exceptions.h"

#include "processing/color/ColorTestImages.h"

namespace pixtrel {
namespace {

// The seed is fixed, so every run builds the same bytes; each random() result is cut to its low
// byte.
TLinearBitmap RandomColorImage(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  std::mt19937 random(16);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t i = 0; i < width * 3; ++i) image.Row(y)[i] = static_cast<uint8_t>(random());
  return image;
}

TEST(FloatPlanes, SplitAndMergeRoundTripAllColors) {
  const TLinearBitmap image = testing::AllColorsImage();
  // Three 32-bit float maps. PlanesFromImage sizes them to the image, as the width check shows.
  TFloatPlanes32 planes(3);
  PlanesFromImage(image, planes[0], planes[1], YCbCrFullMatrix, planes[2]);
  ASSERT_EQ(planes[0].Width(), 4096);
  TLinearBitmap back;
  ImageFromPlanes(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), back);
  // The float planes keep fractions, so the round trip over all colours is exact here, while the
  // byte planes allow a difference of 1.
  EXPECT_EQ(testing::LargestByteDifference(image, back), 0);
}

TEST(FloatPlanes, SinglesAreTheDoublesRoundedOnce) {
  const TLinearBitmap image = RandomColorImage(37, 23);
  TFloatMap y, cb, cr;
  PlanesFromImage(image, y, cb, YCbCrFullMatrix, cr);
  TFloatPlanes32 singles(3);
  PlanesFromImage(image, singles[0], singles[1], YCbCrFullMatrix, singles[2]);
  // Pixel (3, 5): red, green and blue through the matrix by hand.
  const uint8_t* pixel = image.Row(5) + 3 * 3;
  EXPECT_DOUBLE_EQ(y.ElementAt(3, 5), 0.299 * pixel[2] + 0.587 * pixel[1] + 0.114 * pixel[0]);
  const TFloatMap* doubles[] = {&y, &cb, &cr};
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t i = 0; i < y.Count(); ++i)
      ASSERT_EQ(singles[k].Elements()[i], static_cast<float>(doubles[k]->Elements()[i])) << k << " " << i;
  TLinearBitmap fromDoubles;
  ImageFromPlanes(y, cb, cr, InverseYCbCrFullMatrix(), fromDoubles);
  EXPECT_EQ(testing::LargestByteDifference(image, fromDoubles), 0);
}

TEST(FloatPlanes, PlanesToPlanesMayWriteIntoItsInputs) {
  const TLinearBitmap image = RandomColorImage(19, 11);
  TFloatPlanes32 ycc(3);
  PlanesFromImage(image, ycc[0], ycc[1], YCbCrFullMatrix, ycc[2]);
  TFloatPlanes32 rgb(3);
  PlanesToPlanes(ycc[0], ycc[1], ycc[2], InverseYCbCrFullMatrix(), rgb[0], rgb[1], rgb[2]);
  // A copy, so the call below reads and writes the same three maps.
  TFloatPlanes32 inPlace = ycc;
  PlanesToPlanes(inPlace[0], inPlace[1], inPlace[2], InverseYCbCrFullMatrix(), inPlace[0], inPlace[1], inPlace[2]);
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t i = 0; i < rgb[k].Count(); ++i) ASSERT_EQ(inPlace[k].Elements()[i], rgb[k].Elements()[i]);
  // Back in RGB the planes hold the image's bytes up to the matrices' rounding.
  const uint8_t* pixel = image.Row(4) + 7 * 3;
  // The red and blue planes at pixel (7, 4) are compared with bytes 2 and 0 of that pixel.
  EXPECT_NEAR(rgb[0].ElementAt(7, 4), pixel[2], 1e-3);
  EXPECT_NEAR(rgb[2].ElementAt(7, 4), pixel[0], 1e-3);
}

TEST(FloatPlanes, RefusesMismatchedPlanesAndOtherFormats) {
  // c is one row short, so any call that mixes it with a or b has mismatched planes.
  TFloatMap32 a(4, 4), b(4, 4), c(4, 3), out1, out2, out3;
  TLinearBitmap image;
  EXPECT_THROW(ImageFromPlanes(a, b, c, RGBMatrix, image), ELinearBitmap);
  EXPECT_THROW(PlanesToPlanes(a, c, b, RGBMatrix, out1, out2, out3), ELinearBitmap);
  TLinearBitmap gray(4, 4, TPixelFormat::Indexed8);
  EXPECT_THROW(PlanesFromImage(gray, a, b, RGBMatrix, c), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

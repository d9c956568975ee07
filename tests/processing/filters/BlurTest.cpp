/*
 * Tests the bitmap blurs, smoothing and high-pass filters. The Gauss blur is checked against
 * OpenCV's separable filter and its expressions under a comma-decimal locale. The circular blur is
 * checked against an explicit three-tap kernel, along with tiny and huge sizes. Colour smoothing
 * must equal smoothing each plane, and the bitmap smoothing and high-pass must equal the float-map
 * versions across sizes around the band edges. Several tests repeat the same operation with
 * different processor counts and require identical bytes.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <clocale>
#include <cmath>
#include <cstring>
#include <locale>
#include <string>
#include <utility>

#include "base/PixelRounding.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/GammaTable.h"
#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/RecursiveBitmapFilters.h"
#include "support/MorphologyFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::Flat;
using testing::RandomImage;
using testing::SamePixels;

// A smooth random image (random values blurred by OpenCV), so that the two roundings of a
// separable filter stay within 1 of a single-precision reference.
TLinearBitmap SmoothRandom(int32_t width, int32_t height) {
  // The noise only supplies the size, the format and one pixel per row; the rest of the image is a
  // sine wave.
  const TLinearBitmap noise = RandomImage(width, height, TPixelFormat::Indexed8, 11);
  TLinearBitmap image(noise);
  for (int32_t y = 0; y < height; ++y) {
    // 128 ± 100 stays within 28 to 228, so no value is clamped.
    for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = static_cast<uint8_t>(128 + 100 * std::sin(0.3 * x + 0.2 * y));
    // One noise pixel per row, on a diagonal that wraps at the width.
    image.Row(y)[y % width] = noise.Row(y)[0];
  }
  return image;
}

TEST(GaussBlur, AgreesWithOpenCVSepFilter2DOnTheInterior) {
  const double p = 3;
  const int32_t taps = 9;  // ceil(2.5 p) made odd
  cv::Mat weights(taps, 1, CV_32F);
  double sum = 0;
  // Weights exp(-((i - 4) / 3)^2) for i = 0 to 8, normalised in double to sum to 1 before being
  // stored as float.
  for (int32_t i = 0; i < taps; ++i) sum += std::exp(-std::pow((i - taps / 2) / p, 2));
  for (int32_t i = 0; i < taps; ++i)
    weights.at<float>(i) = static_cast<float>(std::exp(-std::pow((i - taps / 2) / p, 2)) / sum);

  TLinearBitmap image = SmoothRandom(40, 30);
  // The header wraps the bitmap's own rows with its line stride, without copying; rows are 40
  // bytes of 8-bit grey.
  const cv::Mat source(30, 40, CV_8U, image.Row(0), image.BytesPerLine());
  cv::Mat expected;
  // ddepth -1 keeps the 8-bit depth, and the same weights serve rows and columns.
  cv::sepFilter2D(source, expected, -1, weights, weights);
  TLinearBitmap result;
  GaussBlur(image, kBothDirections, &result, p);
  // Only pixels at least 4 from every border are compared, so OpenCV's border handling plays no
  // part.
  for (int32_t y = taps / 2; y < 30 - taps / 2; ++y)
    for (int32_t x = taps / 2; x < 40 - taps / 2; ++x)
      ASSERT_NEAR(result.Row(y)[x], expected.at<uint8_t>(y, x), 1) << "at " << x << "," << y;
}

// A decimal comma, as a Russian user's locale has.
struct TCommaDecimal : std::numpunct<char> {
  // Only the decimal point changes; grouping and the rest come from the classic locale.
  char do_decimal_point() const override { return ','; }
};

TEST(GaussBlur, ExpressionsAreLocaleFree) {
  // The C++ global locale is switched in any case; the C locale only if ru_RU.UTF-8 is installed.
  const std::locale previousLocale = std::locale::global(std::locale(std::locale::classic(), new TCommaDecimal));
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  const bool haveRussian = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
  // Both expressions are built while the comma locale is active.
  const std::string gauss = GaussBlurExpression(2.25), circle = CircularBlurExpression(5);
  TLinearBitmap image = RandomImage(17, 13, TPixelFormat::Bgr24, 4);
  TLinearBitmap underLocale;
  GaussBlur(image, kBothDirections, &underLocale, 2.25);
  // Both locales are restored in reverse order before the plain run and before any expectation.
  std::setlocale(LC_ALL, previousC.c_str());
  std::locale::global(previousLocale);
  EXPECT_EQ(gauss, "exp(-(d/(2.2))^2)");  // 2.25 to one decimal, halves to even
  // The circular size 5 appears as its half, 2.5, with a point rather than a comma.
  EXPECT_EQ(circle, "interp(2.5-d)");
  TLinearBitmap plain;
  GaussBlur(image, kBothDirections, &plain, 2.25);
  // The blur under the comma locale must equal the blur under the classic locale byte for byte.
  EXPECT_TRUE(SamePixels(underLocale, plain)) << (haveRussian ? "ru_RU" : "no ru_RU locale installed");
}

TEST(CircularBlur, ThreeTapsAreAQuarterHalfQuarter) {
  // interp(1.5 - d) is 1 at d = 0 and 0.5 at d = 1; normalised: 1/4, 1/2, 1/4.
  TLinearBitmap image = RandomImage(15, 6, TPixelFormat::Bgr24, 9);
  TLinearBitmap expected;
  // With scale 1/65536 the three weights are exactly 0.25, 0.5 and 0.25.
  FilterBitmap(image, {{16384, 32768, 16384}, 3, 1, 1, 0}, &expected, kFilterAllChannels, 0, 1.0 / 65536);
  TLinearBitmap result;
  // kRowsOnly matches the one-row reference kernel.
  CircularBlur(image, kRowsOnly, &result, 3);
  EXPECT_TRUE(SamePixels(result, expected));
}

TEST(Blurs, SmallSizesCopyAndHugeSizesKeepTheLevel) {
  const TLinearBitmap image = RandomImage(9, 7, TPixelFormat::Bgr24, 2);
  // Circular sizes up to 1, and NaN, give a copy. Gauss is checked only where !(p > 0.5), which
  // also holds for NaN.
  for (const double p : {-1.0, 0.0, 0.5, 1.0, std::nan("")}) {
    TLinearBitmap source(image), circular, gauss;
    CircularBlur(source, kBothDirections, &circular, p);
    EXPECT_TRUE(SamePixels(circular, image)) << p;
    if (!(p > 0.5)) {
      GaussBlur(source, kBothDirections, &gauss, p);
      EXPECT_TRUE(SamePixels(gauss, image)) << p;
    }
  }
  // Kernels far larger than the image are capped to it; a flat image keeps its level.
  for (const uint8_t level : {1, 200, 255}) {
    TLinearBitmap flat = Flat(6, 5, TPixelFormat::Indexed8, level);
    TLinearBitmap circular, gauss;
    // 1e6 is far beyond a 6x5 image, yet levels 1 and 255 come back unchanged.
    CircularBlur(flat, kBothDirections, &circular, 1e6);
    GaussBlur(flat, kBothDirections, &gauss, 1e6);
    EXPECT_TRUE(SamePixels(circular, flat)) << int{level};
    EXPECT_TRUE(SamePixels(gauss, flat)) << int{level};
  }
}

TEST(SmoothBitmap, ColorPlanesAreSmoothedLikeGrayImages) {
  const TLinearBitmap image = RandomImage(23, 17, TPixelFormat::Bgr24, 3);
  for (const double gamma : {1.0, 2.2}) {
    SCOPED_TRACE(gamma);
    TLinearBitmap source(image), color;
    SmoothBitmap(source, kBothDirections, &color, gamma, 3);
    // With a separate target the source is left untouched.
    EXPECT_TRUE(SamePixels(source, image));
    TPlaneTriple planes = SplitPlanes(image);
    // With a null target each plane is smoothed in place, then the planes are merged back.
    for (TLinearBitmap& plane : planes) SmoothBitmap(plane, kBothDirections, nullptr, gamma, 3);
    TLinearBitmap merged;
    MergeRGB(planes[0], planes[1], planes[2], merged);
    EXPECT_TRUE(SamePixels(color, merged));
    // A random colour image must actually change, or the comparison above would prove nothing.
    EXPECT_FALSE(SamePixels(color, image));

    TLinearBitmap flat = Flat(8, 6, TPixelFormat::Bgr24, 77);
    // A flat image stays flat at both gammas, with only rows smoothed.
    SmoothBitmap(flat, kRowsOnly, nullptr, gamma, 5);
    EXPECT_TRUE(SamePixels(flat, Flat(8, 6, TPixelFormat::Bgr24, 77)));
  }
  TLinearBitmap one, two;
  {
    ProcessorCountOverride single(1);
    // image is const; const_cast is used only to pass it as the source, and the results from one
    // and two cores must agree.
    SmoothBitmap(const_cast<TLinearBitmap&>(image), kBothDirections, &one, 2.2, 4);
  }
  {
    ProcessorCountOverride pair(2);
    SmoothBitmap(const_cast<TLinearBitmap&>(image), kBothDirections, &two, 2.2, 4);
  }
  EXPECT_TRUE(SamePixels(one, two));
}

// The bands of rows and the quads of columns have edges: widths and heights around 4 and 16,
// against the smoothing of the map of the image's values, one line at a time.
TEST(SmoothBitmap, AgreesWithTheMapSmoothingAtBandEdges) {
  // Sizes on both sides of 4 and 16, plus single rows or columns and very narrow images.
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 2}, {4, 4}, {5, 15}, {16, 16}, {17, 17}, {33, 31}, {2, 49}};
  for (const auto& [width, height] : sizes) {
    const TLinearBitmap image = RandomImage(width, height, TPixelFormat::Indexed8, width * 100 + height);
    for (const int32_t direction : {kBothDirections, kRowsOnly, kColumnsOnly}) {
      for (const double gamma : {1.0, 2.2}) {
        SCOPED_TRACE(::testing::Message()
                     << width << "x" << height << " direction " << direction << " gamma " << gamma);
        const TGammaTable table(gamma);
        TFloatMap map(width, height);
        for (int32_t y = 0; y < height; ++y)
          for (int32_t x = 0; x < width; ++x)
            map.ElementAt(x, y) = gamma == 1 ? image.Row(y)[x] : table.ToLinear(image.Row(y)[x]);
        Smooth(map, direction, 3.5);
        TLinearBitmap source(image), result;
        SmoothBitmap(source, direction, &result, gamma, 3.5);
        for (int32_t y = 0; y < height; ++y)
          for (int32_t x = 0; x < width; ++x) {
            const double value = map.ElementAt(x, y);
            // Gamma 1 rounds with ClampByteQuick; any other gamma goes back through the same
            // table.
            ASSERT_EQ(result.Row(y)[x], gamma == 1 ? ClampByteQuick(value) : table.FromLinear(value)) << x << "," << y;
          }
      }
    }
  }
}

// The signed high-pass in both directions runs in the same bands: against the high-pass of the
// map of the image's values, rendered by the map's own rendering.
TEST(HighpassBitmap, AgreesWithTheMapHighPassAtBandEdges) {
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 2}, {4, 4}, {5, 15}, {16, 16}, {17, 17}, {33, 31}, {2, 49}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    const TLinearBitmap image = RandomImage(width, height, TPixelFormat::Indexed8, width * 100 + height);
    // d comes from the strength x: for x = 2, d = 10 * 4 / 3 ≈ 13.3. The map is rendered with d
    // and -d as its bounds.
    const double x = 2, d = 10 * x * x / (x + 1);
    TFloatMap map(width, height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t i = 0; i < width; ++i) map.ElementAt(i, y) = image.Row(y)[i];
    HighPass(map, kBothDirections, nullptr, nullptr, x);
    TLinearBitmap expected, source(image), result;
    map.ToBitmap(expected, kRenderLinear, d, -d);
    // false selects the signed output; the flat test below uses true for the magnitude.
    HighpassBitmap(source, kBothDirections, &result, false, x);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t i = 0; i < width; ++i) ASSERT_EQ(result.Row(y)[i], expected.Row(y)[i]) << i << "," << y;
  }
}

TEST(HighpassBitmap, FlatImagesAndZeroStrength) {
  const TLinearBitmap image = RandomImage(12, 10, TPixelFormat::Indexed8, 6);
  TLinearBitmap source(image), result;
  // Strength 0 gives back the image.
  HighpassBitmap(source, kBothDirections, &result, false, 0);
  EXPECT_TRUE(SamePixels(result, image));

  TLinearBitmap flat = Flat(8, 6, TPixelFormat::Bgr24, 90), high, magnitude;
  HighpassBitmap(flat, kBothDirections, &high, false, 2);
  HighpassBitmap(flat, kBothDirections, &magnitude, true, 2);
  // 24 bytes per row are 8 pixels times 3 channels.
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t b = 0; b < 24; ++b) {
      ASSERT_NEAR(high.Row(y)[b], 127.5, 0.5);  // zero is mid grey
      // A flat image has no high frequencies, so its magnitude is 0 in every byte.
      ASSERT_EQ(magnitude.Row(y)[b], 0);
    }
  // A random image does have high frequencies.
  HighpassBitmap(source, kBothDirections, &result, true, 2);
  EXPECT_FALSE(SamePixels(result, Flat(12, 10, TPixelFormat::Indexed8, 0)));
}

}  // namespace
}  // namespace pixtrel

/*
 * Checks FilterBitmap, which correlates an 8-bit image with an integer kernel and mirrors reads
 * that fall outside the image. It compares the result with two references built here: OpenCV's
 * filter2D run over a copy padded by the same mirror rule, and a literal long double sum that is
 * scaled, rounded to even, offset and clamped. Every image and kernel comes from an explicit seed,
 * so each case can be reproduced. Further tests pin the border rule, compare one and two threads,
 * filter single channels in place and check which inputs throw.
 */
#include "processing/filters/FilterBitmap.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "support/MorphologyFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;

// Fills Width x Height coefficients row by row, each drawn uniformly from -range ... range. The
// same arguments and seed always give the same kernel.
TIntegerKernel RandomKernel(int32_t width, int32_t height, int32_t originX, int32_t originY, int32_t range,
                            uint32_t seed) {
  TIntegerKernel kernel{{}, width, height, originX, originY};
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> coefficient(-range, range);
  for (int32_t i = 0; i < width * height; ++i) kernel.Coefficients.push_back(coefficient(random));
  return kernel;
}

// The border rule written out independently: -c first, then 2n - c - 1, then 0.
int32_t Mirror(int64_t c, int64_t n) {
  // Reflects only once. For n = 5, -1 reads 1 and 6 reads 3. For n = 3, -7 becomes 7, then 6 - 7 -
  // 1 = -2, which falls back to 0.
  if (c < 0) c = -c;
  if (c >= n) c = 2 * n - c - 1;
  return static_cast<int32_t>(c < 0 ? 0 : c);
}

// OpenCV's filter2D over an image padded by the rule above: byte-exact as long as the integer
// sums are exact in single precision (they are for the small kernels used here) and Scale is 1.
TLinearBitmap OpenCVFilter(const TLinearBitmap& image, const TIntegerKernel& kernel, int32_t offset) {
  const int32_t channels = image.PixelSize();
  // The padding is OriginX columns on the left and Width - 1 - OriginX on the right, and the same
  // for rows. The kernel window of every image pixel therefore lies wholly inside the padded copy.
  const int32_t padLeft = kernel.OriginX, padTop = kernel.OriginY;
  const int32_t paddedWidth = image.Width() + kernel.Width - 1, paddedHeight = image.Height() + kernel.Height - 1;
  cv::Mat padded(paddedHeight, paddedWidth, CV_8UC(channels));
  for (int32_t y = 0; y < paddedHeight; ++y)
    for (int32_t x = 0; x < paddedWidth; ++x)
      for (int32_t c = 0; c < channels; ++c)
        padded.ptr<uint8_t>(y)[x * channels + c] =
            image.Row(Mirror(y - padTop, image.Height()))[Mirror(x - padLeft, image.Width()) * channels + c];
  cv::Mat weights(kernel.Height, kernel.Width, CV_32F);
  for (int32_t ky = 0; ky < kernel.Height; ++ky)
    for (int32_t kx = 0; kx < kernel.Width; ++kx)
      weights.at<float>(ky, kx) = static_cast<float>(kernel.Coefficients[ky * kernel.Width + kx]);
  cv::Mat filtered;
  // filter2D correlates without flipping the kernel, anchors it at the origin, adds offset as
  // delta and rounds and saturates into 8 bits. BORDER_CONSTANT only affects outputs inside the
  // padding, and those are cropped away below.
  cv::filter2D(padded, filtered, -1, weights, cv::Point(kernel.OriginX, kernel.OriginY), offset, cv::BORDER_CONSTANT);
  // The copy only supplies the size and format; every pixel byte is overwritten.
  TLinearBitmap result(image);
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t b = 0; b < image.Width() * channels; ++b)
      result.Row(y)[b] = filtered.ptr<uint8_t>(y + padTop)[padLeft * channels + b];
  return result;
}

// The definition transcribed literally, in long double, for scales and sums OpenCV cannot match.
TLinearBitmap LiteralFilter(const TLinearBitmap& image, const TIntegerKernel& kernel, int32_t offset, double scale) {
  TLinearBitmap result(image);
  const int32_t channels = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x)
      for (int32_t c = 0; c < channels; ++c) {
        long double sum = 0;
        for (int32_t ky = 0; ky < kernel.Height; ++ky)
          for (int32_t kx = 0; kx < kernel.Width; ++kx)
            sum += static_cast<long double>(kernel.Coefficients[ky * kernel.Width + kx]) *
                   image.Row(Mirror(y + ky - kernel.OriginY,
                                    image.Height()))[Mirror(x + kx - kernel.OriginX, image.Width()) * channels + c];
        // The scaled sum is rounded to the nearest integer, ties to even, and only then is the
        // offset added. A sum of 40 at scale 1/16 gives 2.5, which rounds to 2; offset 3 then
        // makes 5.
        const double value = offset + std::nearbyint(scale * static_cast<double>(sum));
        result.Row(y)[x * channels + c] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
      }
  return result;
}

struct TCorrelationCase {
  int32_t imageWidth, imageHeight;
  TPixelFormat format;
  int32_t kernelWidth, kernelHeight, originX, originY;
  int32_t offset;
};

TEST(FilterBitmap, MatchesOpenCVOverTheMirroredPadding) {
  // The cases cover corner origins, negative and large offsets, one-pixel-wide and one-pixel-high
  // images, and a 9 x 9 kernel over a 4 x 3 image, where some mirrored rows fall back to 0. With
  // coefficients up to 12, a 9 x 9 sum stays within 81 x 12 x 255 = 247,860. That is below 2^24,
  // so filter2D's float sums are exact.
  const TCorrelationCase cases[] = {
      {31, 17, TPixelFormat::Indexed8, 5, 5, 2, 2, 0},   {31, 17, TPixelFormat::Bgr24, 7, 3, 3, 1, 127},
      {31, 17, TPixelFormat::Indexed8, 9, 9, 4, 4, -40}, {31, 17, TPixelFormat::Bgr24, 5, 5, 0, 4, 10},
      {1, 23, TPixelFormat::Indexed8, 3, 3, 1, 1, 0},    {1, 23, TPixelFormat::Bgr24, 7, 3, 3, 1, 0},
      {23, 1, TPixelFormat::Indexed8, 5, 5, 2, 2, 0},    {4, 3, TPixelFormat::Indexed8, 9, 9, 4, 4, 127},
      {6, 2, TPixelFormat::Bgr24, 7, 7, 6, 0, 0},        {64, 40, TPixelFormat::Bgr24, 7, 7, 3, 3, 0}};
  uint32_t seed = 1;
  for (const TCorrelationCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.imageWidth << "x" << c.imageHeight << " kernel " << c.kernelWidth << "x"
                                      << c.kernelHeight << " origin " << c.originX << "," << c.originY);
    TLinearBitmap image = RandomImage(c.imageWidth, c.imageHeight, c.format, ++seed);
    const TIntegerKernel kernel = RandomKernel(c.kernelWidth, c.kernelHeight, c.originX, c.originY, 12, ++seed);
    const TLinearBitmap expected = OpenCVFilter(image, kernel, c.offset);
    TLinearBitmap result;
    FilterBitmap(image, kernel, &result, kFilterAllChannels, c.offset, 1.0);
    // At scale 1 both references apply, so the result must match each of them.
    EXPECT_TRUE(SamePixels(result, expected));
    EXPECT_TRUE(SamePixels(result, LiteralFilter(image, kernel, c.offset, 1.0)));
  }
}

TEST(FilterBitmap, ScaledAndWideSumsMatchTheLiteralDefinition) {
  // In the last case any non-zero sum times 1e15 lies far outside 0 ... 255, so pixels end at 0 or
  // 255, or at 100, the offset, when the sum is 0.
  const struct {
    int32_t range;  // coefficients in -range ... range
    double scale;
    int32_t offset;
  } cases[] = {{20, 1.0 / 7, 3},                 // halves to even after scaling
               {1 << 30, 1.0 / (1 << 30), 127},  // sums beyond 32 bits
               {2147483647, 0x1p-33, 0},
               {65536, 0x1p-16, 0},
               {3, 1e15, 100}};  // products beyond 2^51, where the rounding takes the slow path
  uint32_t seed = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    TLinearBitmap image = RandomImage(19, 11, TPixelFormat::Bgr24, ++seed);
    const TIntegerKernel kernel = RandomKernel(5, 3, 2, 1, c.range, ++seed);
    TLinearBitmap result;
    FilterBitmap(image, kernel, &result, kFilterAllChannels, c.offset, c.scale);
    EXPECT_TRUE(SamePixels(result, LiteralFilter(image, kernel, c.offset, c.scale)));
  }
}

// Blur kernels are symmetric through their centre; the engine adds such mirrored elements with one
// multiply. Symmetric kernels (one pair broken, one with 64-bit sums), off-centre origins and
// kernels larger than the image give the literal result.
TEST(FilterBitmap, MirroredElementsWithEqualCoefficientsMatchTheLiteralDefinition) {
  const struct {
    int32_t imageWidth, imageHeight;
    int32_t kernelWidth, kernelHeight, originX, originY;
    int32_t range;
    double scale;
    bool breakOnePair;
  } cases[] = {{31, 17, 5, 5, 2, 2, 12, 1.0 / 25, false},    {31, 17, 9, 1, 4, 0, 1000, 1.0 / 4000, false},
               {31, 17, 1, 7, 0, 3, 1000, 1.0 / 4000, true}, {23, 9, 7, 3, 1, 2, 20, 1.0 / 16, true},
               {3, 19, 9, 9, 4, 4, 12, 1.0 / 30, false},     {19, 11, 5, 3, 2, 1, 1 << 30, 0x1p-31, false}};
  uint32_t seed = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.imageWidth << "x" << c.imageHeight << " kernel " << c.kernelWidth << "x"
                                      << c.kernelHeight);
    TLinearBitmap image = RandomImage(c.imageWidth, c.imageHeight, TPixelFormat::Bgr24, ++seed);
    TIntegerKernel kernel = RandomKernel(c.kernelWidth, c.kernelHeight, c.originX, c.originY, c.range, ++seed);
    const size_t n = kernel.Coefficients.size();
    // Copying each of the first n / 2 coefficients onto its partner from the end makes coefficient
    // i equal coefficient n - 1 - i. For a 5 x 5 kernel, coefficients 0 ... 11 go to 24 ... 13,
    // and 12 stays as it is.
    for (size_t i = 0; i < n / 2; ++i) kernel.Coefficients[n - 1 - i] = kernel.Coefficients[i];
    // The last coefficient becomes one above the first, so one mirrored pair differs.
    if (c.breakOnePair) kernel.Coefficients[n - 1] = kernel.Coefficients[0] + 1;
    TLinearBitmap result;
    FilterBitmap(image, kernel, &result, kFilterAllChannels, 5, c.scale);
    EXPECT_TRUE(SamePixels(result, LiteralFilter(image, kernel, 5, c.scale)));
  }
}

// Blurs with a power-of-two divisor round their sums in integers: ties (a rest of exactly one half)
// go to the even neighbour, as in the literal definition.
TEST(FilterBitmap, PowerOfTwoScalesRoundHalvesToEven) {
  // Each kernel sums to 16, so scale 1/16 is a power-of-two division where halves occur. Under {4,
  // 8, 4}, neighbours 10, 11, 10 sum to 168, which gives 10.5 and rounds to 10.
  const TIntegerKernel kernels[] = {
      {{4, 8, 4}, 3, 1, 1, 0}, {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 3, 1, 1}, {{3, 5, 0, 5, 3}, 1, 5, 0, 2}};
  uint32_t seed = 400;
  for (const TIntegerKernel& kernel : kernels) {
    // The odd offset -3 shows that the offset is added after rounding: 10 - 3 = 7, whereas
    // rounding 10.5 - 3 = 7.5 would give 8.
    for (const int32_t offset : {0, -3}) {
      TLinearBitmap image = RandomImage(29, 13, TPixelFormat::Bgr24, ++seed);
      TLinearBitmap result;
      FilterBitmap(image, kernel, &result, kFilterAllChannels, offset, 1.0 / 16);
      EXPECT_TRUE(SamePixels(result, LiteralFilter(image, kernel, offset, 1.0 / 16))) << kernel.Coefficients.size();
    }
  }
}

TEST(FilterBitmap, MirrorsOneSidedly) {
  // c < 0 reads -c; c >= n reads 2n - c - 1; what is still negative reads 0.
  const struct {
    int64_t c;
    int32_t n, expected;
  } cases[] = {{-1, 5, 1}, {-4, 5, 4}, {5, 5, 4}, {6, 5, 3}, {-1, 1, 0}, {1, 1, 0}, {-7, 3, 0}, {12, 3, 0}};
  // The library's MirrorCoordinate must agree with the local Mirror: 12 of 3 becomes 6 - 12 - 1 =
  // -7, then 0.
  for (const auto& c : cases) EXPECT_EQ(MirrorCoordinate(c.c, c.n), c.expected) << c.c << " of " << c.n;

  // A vertical [1 0 0] kernel with origin 1 reads the row above: row -1 is row 1.
  TLinearBitmap column(1, 3, TPixelFormat::Indexed8);
  column.Row(0)[0] = 10, column.Row(1)[0] = 20, column.Row(2)[0] = 30;
  // The kernel is 1 wide and 3 high with origin (0, 1), so output row y takes weight 1 from row y
  // - 1. A null output filters the column in place.
  FilterBitmap(column, {{1, 0, 0}, 1, 3, 0, 1}, nullptr, kFilterAllChannels, 0, 1.0);
  EXPECT_EQ(column.Row(0)[0], 20);
  // Row 1 gets the original 10 and row 2 the original 20, so in-place filtering reads unfiltered
  // rows, not rows it has already written.
  EXPECT_EQ(column.Row(1)[0], 10);
  EXPECT_EQ(column.Row(2)[0], 20);
}

TEST(FilterBitmap, OneAndTwoThreadsGiveTheSameImage) {
  TLinearBitmap image = RandomImage(83, 61, TPixelFormat::Bgr24, 7);
  const TIntegerKernel kernel = RandomKernel(7, 7, 3, 3, 100, 8);
  // Each override covers a single call. The odd 83 x 61 image must come out byte for byte the same
  // with one thread and with two.
  TLinearBitmap one, two;
  {
    ProcessorCountOverride single(1);
    FilterBitmap(image, kernel, &one, kFilterAllChannels, 0, 1.0 / 300);
  }
  {
    ProcessorCountOverride pair(2);
    FilterBitmap(image, kernel, &two, kFilterAllChannels, 0, 1.0 / 300);
  }
  EXPECT_TRUE(SamePixels(one, two));
}

TEST(FilterBitmap, ASingleChannelLeavesTheOthers) {
  const TLinearBitmap image = RandomImage(12, 9, TPixelFormat::Bgr24, 3);
  const TIntegerKernel kernel = RandomKernel(3, 3, 1, 1, 5, 4);
  TLinearBitmap all(image);
  FilterBitmap(all, kernel, nullptr, kFilterAllChannels, 0, 0.25);
  // The test b % 3 == channel treats each channel constant as a byte index within a BGR pixel.
  // That byte must equal the all-channel result, and the other two bytes must equal the untouched
  // input.
  for (int32_t channel : {kFilterBlue, kFilterGreen, kFilterRed}) {
    TLinearBitmap one(image);
    FilterBitmap(one, kernel, nullptr, channel, 0, 0.25);
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t b = 0; b < image.Width() * 3; ++b)
        ASSERT_EQ(one.Row(y)[b], (b % 3 == channel ? all : image).Row(y)[b]) << "channel " << channel;
  }
}

TEST(FilterBitmap, RefusesWhatItCannotFilter) {
  TLinearBitmap image = RandomImage(4, 4, TPixelFormat::Indexed8, 1);
  const TLinearBitmap before(image);
  // With the identity kernel, the scale or the format alone decides whether a call is refused.
  const TIntegerKernel identity{{1}, 1, 1, 0, 0};
  EXPECT_THROW(FilterBitmap(image, identity, nullptr, kFilterAllChannels, 0, INFINITY), EInvalidOp);
  EXPECT_THROW(FilterBitmap(image, identity, nullptr, kFilterAllChannels, 0, NAN), EInvalidOp);
  // Two coefficients cannot fill a 3 x 1 kernel.
  EXPECT_THROW(FilterBitmap(image, {{1, 2}, 3, 1, 0, 0}, nullptr, kFilterAllChannels, 0, 1), ERangeError);
  // None of the refused calls wrote to the image.
  EXPECT_TRUE(SamePixels(image, before));
  TLinearBitmap wide(4, 4, TPixelFormat::Bgrx32);
  EXPECT_THROW(FilterBitmap(wide, identity, nullptr, kFilterAllChannels, 0, 1), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

/*
 * Checks MedianFilter against BruteForceMedian, a direct brute-force median: across image shapes,
 * pixel formats and window sizes, against saved scipy results on the interior, and across thread
 * counts. Other cases check the form that writes into a separate destination, windows far larger
 * than the image, and a refused pixel format. Each window reaches size / 2 pixels back and size -
 * size / 2 - 1 forward and is clipped at the border. The value picked has rank n / 2 among the n
 * gathered values.
 */
#include "processing/filters/MedianFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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

// The literal definition: gather the clipped window's values and select rank n div 2.
TLinearBitmap BruteForceMedian(const TLinearBitmap& source, int32_t size) {
  // The result starts as a copy of the source, so a size below 2 (including 0 or a negative size)
  // returns the pixels unchanged.
  TLinearBitmap result(source);
  if (size < 2) return result;
  // For size 4, before = 2 and after = 1, so the window covers x - 2 ... x + 1. For size 5 both
  // are 2, which centres the window.
  const int32_t before = size / 2, after = size - size / 2 - 1, channels = source.PixelSize();
  std::vector<uint8_t> values;
  for (int32_t y = 0; y < source.Height(); ++y)
    for (int32_t x = 0; x < source.Width(); ++x)
      for (int32_t c = 0; c < channels; ++c) {
        // Each channel of each pixel gathers its own values, so colour channels never mix.
        values.clear();
        // The window is clipped at the border, not reflected, so it shrinks there. With size 3, a
        // corner pixel gathers only 2 x 2 = 4 values.
        for (int32_t v = std::max(0, y - before); v <= std::min(source.Height() - 1, y + after); ++v)
          for (int32_t u = std::max(0, x - before); u <= std::min(source.Width() - 1, x + after); ++u)
            values.push_back(source.Row(v)[u * channels + c]);
        // nth_element puts only the value of rank n / 2 in place; the order of the rest does not
        // matter. For even n this is the upper of the two middle values: {10, 20} gives 20.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        result.Row(y)[x * channels + c] = values[values.size() / 2];
      }
  return result;
}

TEST(MedianFilter, EqualsTheLiteralDefinition) {
  const struct {
    int32_t width, height;
    TPixelFormat format;
  } images[] = {{13, 9, TPixelFormat::Indexed8},
                {11, 7, TPixelFormat::Bgr24},
                {1, 17, TPixelFormat::Indexed8},
                {19, 1, TPixelFormat::Bgr24},
                {6, 5, TPixelFormat::Bgrx32},
                {3, 2, TPixelFormat::Indexed8},
                // Rows wide enough for whole blocks of the small-window path and a remainder.
                {77, 9, TPixelFormat::Indexed8},
                {29, 8, TPixelFormat::Bgr24},
                {20, 6, TPixelFormat::Bgrx32},
                // Rows whose small-window span runs a few bytes past a whole number of the
                // 3 x 3 path's 1024-byte chunks.
                {345, 4, TPixelFormat::Bgr24},
                {1033, 3, TPixelFormat::Indexed8}};
  // The combinations include windows larger than the image (20 on 13 x 9) and images one pixel
  // wide or tall, where the clipped window is a single row or column.
  for (const auto& image : images)
    for (int32_t size : {1, 2, 3, 4, 5, 8, 20}) {
      SCOPED_TRACE(std::to_string(image.width) + "x" + std::to_string(image.height) + " size " + std::to_string(size));
      TLinearBitmap bitmap = RandomImage(image.width, image.height, image.format, 7 * size + image.width);
      const TLinearBitmap expected = BruteForceMedian(bitmap, size);
      // The filter works in place, so expected must be computed before this call.
      MedianFilter(bitmap, size);
      EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

// An even window reaches one pixel further back than forward and takes the upper median.
TEST(MedianFilter, EvenWindowTakesTheUpperMedian) {
  TLinearBitmap bitmap(3, 1, TPixelFormat::Indexed8);
  const uint8_t values[] = {10, 20, 30};
  std::copy(values, values + 3, bitmap.Row(0));
  MedianFilter(bitmap, 2);
  // Windows {10}, {10, 20}, {20, 30}.
  EXPECT_EQ(bitmap.Row(0)[0], 10);
  EXPECT_EQ(bitmap.Row(0)[1], 20);
  EXPECT_EQ(bitmap.Row(0)[2], 30);
}

// scipy.ndimage.median_filter reflects at the border instead of clipping the window, so only the
// pixels whose whole window lies inside the image are compared.
TEST(MedianFilter, InteriorEqualsScipy) {
  BitmapLoaders();
  const std::string folder = std::string(PIXTREL_TEST_DATA) + "/median/";
  for (const char* name : {"grey", "colour"})
    for (int32_t size : {3, 4, 5, 8}) {
      SCOPED_TRACE(std::string(name) + " size " + std::to_string(size));
      TLinearBitmap image, expected;
      image.LoadFromFile(folder + name + ".png");
      expected.LoadFromFile(folder + name + "_" + std::to_string(size) + ".png");
      MedianFilter(image, size);
      ASSERT_EQ(image.PixelFormat(), expected.PixelFormat());
      // These are the same reach values as in BruteForceMedian. With size 4, only rows 2 ...
      // height - 2 have a window that fits inside the image, so scipy's reflection never comes
      // into play there.
      const int32_t before = size / 2, after = size - size / 2 - 1, channels = image.PixelSize();
      int32_t compared = 0;
      for (int32_t y = before; y < image.Height() - after; ++y)
        for (int32_t b = before * channels; b < (image.Width() - after) * channels; ++b, ++compared)
          ASSERT_EQ(image.Row(y)[b], expected.Row(y)[b]) << "row " << y << " byte " << b;
      // This guards against a shape so small that the loops compare almost nothing and the test
      // passes on no evidence.
      EXPECT_GT(compared, 300);
    }
}

TEST(MedianFilter, WritesDestAndKeepsTheSource) {
  TLinearBitmap source = RandomImage(9, 8, TPixelFormat::Indexed8, 3);
  source.Palette()[5] = TPaletteEntry{1, 2, 3};
  const TLinearBitmap original(source);
  TLinearBitmap dest;
  // The three-argument form reads source and writes dest, so source must come through untouched.
  MedianFilter(source, 3, &dest);
  EXPECT_TRUE(SamePixels(source, original));
  EXPECT_TRUE(SamePixels(dest, BruteForceMedian(original, 3)));
  // The palette entry set on the source must reach the destination along with the pixels.
  EXPECT_EQ(dest.Palette()[5].Green, 2);
}

TEST(MedianFilter, OneThreadAndManyThreadsAgree) {
  const TLinearBitmap source = RandomImage(120, 97, TPixelFormat::Bgr24, 11);
  TLinearBitmap single(source), many(source);
  {
    // The override lasts only for this block, so each pair of filter runs sees its own processor
    // count.
    ProcessorCountOverride one(1);
    MedianFilter(single, 5);
    MedianFilter(single, 7);
  }
  {
    // 97 rows do not divide evenly by 4, so the bands of rows differ in height.
    ProcessorCountOverride four(4);
    MedianFilter(many, 5);
    MedianFilter(many, 7);
  }
  EXPECT_TRUE(SamePixels(single, many));
  // Chaining the brute force twice checks that the size-7 pass reads the output of the size-5
  // pass.
  EXPECT_TRUE(SamePixels(many, BruteForceMedian(BruteForceMedian(source, 5), 7)));
}

// Any window from twice the image size on covers the whole image for every pixel.
TEST(MedianFilter, HugeWindowTakesTheWholeImage) {
  TLinearBitmap bitmap = RandomImage(5, 4, TPixelFormat::Bgr24, 17);
  const TLinearBitmap expected = BruteForceMedian(bitmap, 12);
  // The window is far larger than the image. It must give the same result as size 12, whose reach
  // of 6 back and 5 forward already covers all 5 x 4 pixels from every position.
  MedianFilter(bitmap, 2147483647);
  EXPECT_TRUE(SamePixels(bitmap, expected));
}

TEST(MedianFilter, RefusesSixteenBitGray) {
  TLinearBitmap bitmap(4, 4, TPixelFormat::Gray16);
  // The filter refuses Gray16 by throwing instead of reading its pixels as bytes.
  EXPECT_THROW(MedianFilter(bitmap, 3), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

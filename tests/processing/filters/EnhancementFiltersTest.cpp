/*
 * Tests the enhancement filters, mostly against slow literal versions or hand-worked values. Local
 * histogram equalisation and statistical enhancement are compared with pixel-by-pixel
 * reimplementations and with numpy reference images. The difference filters and the contrast
 * stretch are checked on small grids, the JPEG block filter on quadrant images, and the Lapp
 * filter on speckles, small images and the last pixel. The local helpers build flat or row-given
 * images, and WindowAround gives the clipped window bounds shared by both literal versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "processing/filters/DifferenceFilters.h"
#include "processing/filters/JPEGBlockFilter.h"
#include "processing/filters/LappFilter.h"
#include "processing/filters/LocalHistogramEqualization.h"
#include "processing/filters/StatisticalEnhancement.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;

// channels gives one value per byte of a pixel and must have at least PixelSize entries; a grey
// image reads only the first.
TLinearBitmap Flat(int32_t width, int32_t height, TPixelFormat format, std::vector<uint8_t> channels) {
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int32_t c = 0; c < image.PixelSize(); ++c) image.Row(y)[x * image.PixelSize() + c] = channels[c];
  return image;
}

// A grey image from rows of values.
TLinearBitmap GrayImage(const std::vector<std::vector<uint8_t>>& rows) {
  // The width comes from the first row, and every row is copied in full, so all rows must be that
  // long.
  TLinearBitmap image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < image.Height(); ++y) std::copy(rows[y].begin(), rows[y].end(), image.Row(y));
  return image;
}

std::vector<uint8_t> RowValues(const TLinearBitmap& image, int32_t y) {
  // Every byte of row y, with the channels interleaved.
  return {image.Row(y), image.Row(y) + image.Width() * image.PixelSize()};
}

// The window of a pixel, written out the slow way: offsets -(n div 2) ... n - (n div 2) - 1,
// clipped.
struct TWindowRange {
  // Inclusive bounds on both axes.
  int32_t x0, x1, y0, y1;
};
TWindowRange WindowAround(int32_t x, int32_t y, int32_t size, const TLinearBitmap& image) {
  // Size 4 gives before 2 and after 1, so offsets -2 to 1; size 3 gives -1 to 1, and even sizes
  // lean backward.
  const int32_t before = size / 2, after = size - size / 2 - 1;
  return {std::max(0, x - before), std::min(image.Width() - 1, x + after), std::max(0, y - before),
          std::min(image.Height() - 1, y + after)};
}

// Local histogram equalisation pixel by pixel: a fresh histogram per pixel, the cdf summed bin by bin.
TLinearBitmap LiteralLocalHistogramEqualization(const TLinearBitmap& source, int32_t size) {
  TLinearBitmap result(source);
  const int32_t channels = source.PixelSize();
  for (int32_t y = 0; y < source.Height(); ++y)
    for (int32_t x = 0; x < source.Width(); ++x) {
      const TWindowRange w = WindowAround(x, y, size, source);
      std::array<int64_t, 256> bins{};
      int64_t total = 0;
      for (int32_t wy = w.y0; wy <= w.y1; ++wy)
        for (int32_t wx = w.x0; wx <= w.x1; ++wx)
          for (int32_t c = 0; c < channels; ++c, ++total) ++bins[source.Row(wy)[wx * channels + c]];
      for (int32_t c = 0; c < channels; ++c) {
        const uint8_t v = source.Row(y)[x * channels + c];
        // When every sample in the window equals v, the value is kept; this also avoids dividing
        // by 1 - z = 0 in an all-zero window.
        if (bins[v] == total) continue;
        int64_t cdf = 0;
        for (int32_t b = 0; b <= v; ++b) cdf += bins[b];
        // z is the share of zeros. Subtracting it and dividing by 1 - z maps a value of 0 to 0 and
        // the window's top value to 255: for [0, 100], cdf/n = 1 and z = 1/2 give (1 - 0.5) / 0.5
        // * 255 = 255.
        const double n = static_cast<double>(total), z = bins[0] / n;
        // nearbyint rounds halves to even under the default rounding mode.
        result.Row(y)[x * channels + c] = static_cast<uint8_t>(std::nearbyint((cdf / n - z) / (1 - z) * 255));
      }
    }
  return result;
}

TEST(LocalHistogramEqualization, MatchesPixelByPixelHistograms) {
  for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24})
    for (const int32_t size : {2, 3, 4, 11, 40}) {
      SCOPED_TRACE(::testing::Message() << "format " << int(format) << " window " << size);
      const TLinearBitmap source = RandomImage(20, 15, format, 7 + size);
      TLinearBitmap image(source);
      LocalHistogramEqualization(image, size);
      EXPECT_TRUE(SamePixels(image, LiteralLocalHistogramEqualization(source, size)));
    }
}

TEST(LocalHistogramEqualization, SmallCasesAndFlatImages) {
  // Window 2 covers the pixel and the one before it: [50, 100] -> 50 alone keeps its value, 100
  // is the top of {50, 100}; with 0 in the window z = 1/2 rescales the rest to the full range.
  const struct {
    std::vector<uint8_t> in, out;
  } cases[] = {{{50, 100}, {50, 255}}, {{0, 100}, {0, 255}}, {{100, 0, 100}, {100, 0, 255}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    TLinearBitmap image = GrayImage({c.in});
    LocalHistogramEqualization(image, 2);
    EXPECT_EQ(RowValues(image, 0), c.out);
  }
  for (const uint8_t value : {0, 77, 255}) {
    for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
      // A flat image of any value is unchanged, since every window holds only that value.
      const TLinearBitmap flat = Flat(9, 7, format, {value, value, value});
      TLinearBitmap image(flat);
      LocalHistogramEqualization(image, 11);
      EXPECT_TRUE(SamePixels(image, flat)) << int(value);
    }
  }
}

// Statistical enhancement with every window summed pixel by pixel.
TLinearBitmap LiteralStatisticalEnhancement(const TLinearBitmap& source, int32_t size, double k) {
  TLinearBitmap result(source);
  const int32_t channels = source.PixelSize();
  for (int32_t c = 0; c < channels; ++c) {
    int64_t all = 0;
    for (int32_t y = 0; y < source.Height(); ++y)
      for (int32_t x = 0; x < source.Width(); ++x) all += source.Row(y)[x * channels + c];
    // The global mean is per channel over the whole image.
    const double globalMean = static_cast<double>(all) / (double(source.Width()) * source.Height());
    for (int32_t y = 0; y < source.Height(); ++y)
      for (int32_t x = 0; x < source.Width(); ++x) {
        const TWindowRange w = WindowAround(x, y, size, source);
        int64_t sum = 0, squares = 0, n = 0;
        for (int32_t wy = w.y0; wy <= w.y1; ++wy)
          for (int32_t wx = w.x0; wx <= w.x1; ++wx, ++n) {
            const int64_t v = source.Row(wy)[wx * channels + c];
            sum += v;
            squares += v * v;
          }
        uint8_t& out = result.Row(y)[x * channels + c];
        const double f = source.Row(y)[x * channels + c];
        const double m = double(sum) / double(n);
        // Population standard deviation; the max with 0 keeps rounding from making the square
        // root's argument negative.
        const double s = std::sqrt(std::max(0.0, (double(squares) - double(n) * m * m) / double(n)));
        // A sum of 0 means every window sample is 0.
        if (sum == 0)
          out = 0;
        else if (s == 0)
          out = static_cast<uint8_t>(std::nearbyint(m));
        else
          out = static_cast<uint8_t>(std::clamp(std::nearbyint(m + (f - m) * k * globalMean / s), 0.0, 255.0));
      }
  }
  return result;
}

TEST(StatisticalEnhancement, MatchesPixelByPixelWindows) {
  const struct {
    int32_t width, height;
    TPixelFormat format;
    double k;
  } cases[] = {
      {20, 15, TPixelFormat::Indexed8, 0.5}, {20, 15, TPixelFormat::Bgr24, 0.5},   {20, 15, TPixelFormat::Indexed8, 3},
      {20, 15, TPixelFormat::Bgr24, 0},      {20, 1, TPixelFormat::Indexed8, 0.5},  // one row
      {1, 9, TPixelFormat::Bgr24, 0.5},      {1, 1, TPixelFormat::Indexed8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " k " << c.k);
    const TLinearBitmap source = RandomImage(c.width, c.height, c.format, 99);
    TLinearBitmap image(source);
    StatisticalEnhancement(image, kStatisticalBlockSize, c.k);
    EXPECT_TRUE(SamePixels(image, LiteralStatisticalEnhancement(source, kStatisticalBlockSize, c.k)));
  }
}

TEST(StatisticalEnhancement, FlatChannelsAndBlackStayUnchanged) {
  // Black takes the zero-sum branch; the other flat channels have s = 0 and get their mean, which
  // is their own value.
  for (const auto& channels : std::vector<std::vector<uint8_t>>{{0, 0, 0}, {10, 200, 255}, {128, 128, 128}}) {
    const TLinearBitmap flat = Flat(30, 20, TPixelFormat::Bgr24, channels);
    TLinearBitmap image(flat);
    StatisticalEnhancement(image, kStatisticalBlockSize, 0.5);
    EXPECT_TRUE(SamePixels(image, flat));
  }
}

// The numpy references of tests/data/enhancement (make_references.py there).
TEST(EnhancementReferences, MatchNumpyBruteForceOnRandomImages) {
  for (const char* name : {"grey", "colour"}) {
    const TLinearBitmap source = testing::LoadFixtureImage(std::string("enhancement/") + name + ".png");
    for (const int32_t size : {5, 11}) {
      TLinearBitmap image(source);
      LocalHistogramEqualization(image, size);
      EXPECT_TRUE(SamePixels(image, testing::LoadFixtureImage(std::string("enhancement/") + name + "_lhe_" +
                                                              std::to_string(size) + ".png")))
          << name << " window " << size;
    }
    // The suffix matches the number as it appears in the fixture names.
    for (const auto& [k, suffix] : {std::pair{0.5, "0.5"}, std::pair{2.0, "2"}}) {
      TLinearBitmap image(source);
      StatisticalEnhancement(image, kStatisticalBlockSize, k);
      EXPECT_TRUE(SamePixels(
          image, testing::LoadFixtureImage(std::string("enhancement/") + name + "_statistical_" + suffix + ".png")))
          << name << " k " << k;
    }
  }
}

TEST(DifferenceFilters, InteriorDifferencesRoundHalfToEvenThenStretch) {
  const TLinearBitmap source = GrayImage({{0, 0, 0, 0}, {0, 10, 30, 0}, {0, 0, 0, 0}});
  // Difference: 50 / 4 = 12.5 -> 12, 110 / 4 = 27.5 -> 28; stretched 0 ... 28.
  TLinearBitmap difference(source);
  DifferenceFilter(difference);
  // The expected value uses integer division: 12 * 255 / 28 = 3060 / 28 = 109. The border row
  // stays 0.
  EXPECT_EQ(RowValues(difference, 1), (std::vector<uint8_t>{0, 12 * 255 / 28, 255, 0}));
  EXPECT_EQ(RowValues(difference, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  // Square difference: 700 / 1020 -> 1, 3100 / 1020 -> 3; stretched 0 ... 3.
  TLinearBitmap square(source);
  SquareDifferenceFilter(square);
  // A 1 stretched over 0 to 3 gives 255 / 3 = 85.
  EXPECT_EQ(RowValues(square, 1), (std::vector<uint8_t>{0, 85, 255, 0}));

  TLinearBitmap color(3, 3, TPixelFormat::Bgr24);
  // Square difference refuses colour images.
  EXPECT_EQ(testing::MessageOf([&] { SquareDifferenceFilter(color); }), "Unsupported bitmap format");
}

TEST(DifferenceFilters, ColorChannelsAreSeparateAndTinyImagesBecomeBlack) {
  TLinearBitmap color = Flat(3, 3, TPixelFormat::Bgr24, {0, 0, 0});
  color.Row(1)[3] = 40;  // blue of the centre only
  color.Row(1)[4] = 8;   // green of the centre only
  DifferenceFilter(color);
  // Blue 40, green 8, red 0 before the stretch over all bytes (0 ... 40).
  EXPECT_EQ(RowValues(color, 1), (std::vector<uint8_t>{0, 0, 0, 255, 51, 0, 0, 0, 0}));
  // With fewer than 3 rows or columns, every pixel lies on the border, and all come out 0.
  for (const auto& size : std::vector<std::pair<int32_t, int32_t>>{{2, 5}, {5, 2}, {1, 1}}) {
    TLinearBitmap tiny = RandomImage(size.first, size.second, TPixelFormat::Indexed8, 3);
    DifferenceFilter(tiny);
    EXPECT_TRUE(SamePixels(tiny, Flat(size.first, size.second, TPixelFormat::Indexed8, {0})));
  }
}

TEST(StretchContrast, SpreadsAllBytesAndLeavesFlatImages) {
  TLinearBitmap image = GrayImage({{10, 20, 110}});
  StretchContrast(image);
  EXPECT_EQ(RowValues(image, 0), (std::vector<uint8_t>{0, 25, 255}));  // 10 * 255 div 100
  const TLinearBitmap flat = Flat(4, 3, TPixelFormat::Indexed8, {90});
  TLinearBitmap same(flat);
  StretchContrast(same);
  // A flat image has no range to stretch and is left as it is.
  EXPECT_TRUE(SamePixels(same, flat));
}

// 12 x 12 with four quadrants split at column 8 and row 8: P = base + step x (x >= 8) + 4 (y >= 8).
TLinearBitmap Blocks(int32_t columnStep) {
  TLinearBitmap image(12, 12, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x)
      image.Row(y)[x] = static_cast<uint8_t>(100 + (x >= 8 ? columnStep : 0) + (y >= 8 ? 4 : 0));
  return image;
}

TEST(JPEGBlockFilter, AveragesSmallStepsAtBlockEdgesRowPassWinning) {
  // The expected rule averages the column step only up to 16, so 10 is averaged and 40 is not; the
  // row step of 4 always is.
  for (const int32_t step : {10, 40}) {
    const TLinearBitmap source = Blocks(step);
    TLinearBitmap image(source);
    JPEGBlockFilter(image);
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        int32_t expected = source.Row(y)[x];
        // Right shift is integer halving: (100 + 110) >> 1 = 105.
        if (x == 8 && step <= 16) expected = (source.Row(y)[7] + source.Row(y)[8]) >> 1;
        // The row average is taken from source values, so at (8, 8) it overrides the column
        // result.
        if (y == 8) expected = (source.Row(7)[x] + source.Row(8)[x]) >> 1;  // step 4 always qualifies
        EXPECT_EQ(image.Row(y)[x], expected) << "step " << step << " at " << x << "," << y;
      }
  }
}

TEST(LappFilter, SmallImagesAreLeftAlone) {
  for (const auto& size : std::vector<std::pair<int32_t, int32_t>>{{2, 6}, {6, 2}, {1, 1}}) {
    const TLinearBitmap source = RandomImage(size.first, size.second, TPixelFormat::Indexed8, 5);
    TLinearBitmap image(source);
    // Images of width or height 2 or less, and 1x1, come back unchanged.
    LappFilter(image, 16, kLappThreshold, false, 1);
    EXPECT_TRUE(SamePixels(image, source));
  }
}

TEST(LappFilter, ReplacesIsolatedSamplesByANeighbour) {
  // A speckle in a flat grey image: every direct neighbour is the flat value.
  const TLinearBitmap flat = Flat(7, 6, TPixelFormat::Indexed8, {90});
  TLinearBitmap image(flat);
  image.Row(3)[3] = 200;
  // All four direct neighbours are 90, so whichever one is chosen the image returns to flat.
  LappFilter(image, 1, kLappThreshold, false, 12345);
  EXPECT_TRUE(SamePixels(image, flat));

  // In colour only the luma is filtered; the round trip through YCbCr may move a channel by one
  // level, but the image comes out flat.
  TLinearBitmap color = Flat(7, 6, TPixelFormat::Bgr24, {90, 90, 90});
  // Bytes 9 to 11 of row 3 are the three channels of pixel (3, 3).
  std::fill(color.Row(3) + 9, color.Row(3) + 12, uint8_t{200});
  LappFilter(color, 1, kLappThreshold, true, 12345);
  // The first pixel's channels are the reference that every pixel must equal.
  const std::vector<uint8_t> first(color.Row(0), color.Row(0) + 3);
  for (const uint8_t channel : first) EXPECT_NEAR(channel, 90, 1);
  EXPECT_TRUE(SamePixels(color, Flat(7, 6, TPixelFormat::Bgr24, first)));
}

TEST(LappFilter, NeighbourBeyondTheLastPixelCountsAsDifferent) {
  // The last scored sample (the last pixel of the last-but-one row) has one equal neighbour, the
  // diagonal below-left (2 points); its diagonal below-right lies beyond the image. With threshold
  // 3 it must be replaced, by one of its direct neighbours, all 0.
  TLinearBitmap image = Flat(5, 4, TPixelFormat::Indexed8, {0});
  // (4, 2) and its below-left neighbour (3, 3) are the only nonzero pixels.
  image.Row(2)[4] = 50;
  image.Row(3)[3] = 50;
  LappFilter(image, 1, 3, false, 777);
  EXPECT_EQ(image.Row(2)[4], 0);
  EXPECT_EQ(image.Row(3)[3], 50);  // the last row is never scored
}

}  // namespace
}  // namespace pixtrel

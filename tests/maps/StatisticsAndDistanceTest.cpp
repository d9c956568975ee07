/*
 * Compares the statistics map and distance transform of TComplexMap with literal references that
 * recompute every window and every pixel pair from scratch. The statistics map stores the mean of
 * each window, clipped at the image border, in re and its standard deviation in im. The distance
 * transform stores, for each background pixel, the vector to its nearest object pixel. Tests cover
 * empty and oversized windows, constant and black images, random images on three threads, and
 * random sparse images with ties that must match element for element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/MapTestSupport.h"

namespace pixtrel {
namespace {

using testing::Gray8Of;

// The literal statistics map: every window summed from scratch.
TComplexMap LiteralStatisticsMap(const TLinearBitmap& bitmap, int32_t windowSize) {
  TComplexMap map(bitmap.Width(), bitmap.Height());
  // before = windowSize / 2 rounds toward zero, so the window spans before pixels back and
  // windowSize - before - 1 forward; for windows of 0 or -3 the loops run zero times.
  const int32_t before = windowSize / 2;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      double sum = 0, squares = 0, n = 0;
      for (int32_t wy = y - before; wy < y - before + windowSize; ++wy)
        for (int32_t wx = x - before; wx < x - before + windowSize; ++wx) {
          // Pixels outside the image are skipped and not counted, so border windows average fewer
          // pixels.
          if (wx < 0 || wy < 0 || wx >= bitmap.Width() || wy >= bitmap.Height()) continue;
          const double v = bitmap.Row(wy)[wx];
          sum += v;
          squares += v * v;
          n += 1;
        }
      const double mean = sum / n;
      // The deviation divides by n, the population form. A window summing to 0, whether all black
      // or empty with n = 0 for sizes below 1, gives {0, 0} and the 0 / 0 mean is never used.
      map.ElementAt(x, y) = sum > 0 ? TComplex{mean, std::sqrt(squares / n - mean * mean)} : TComplex{0, 0};
    }
  return map;
}

// The literal distance transform: every background pixel against every object pixel.
TComplexMap LiteralDistanceTransform(const TLinearBitmap& bitmap, uint8_t background) {
  TComplexMap map(bitmap.Width(), bitmap.Height());
  // Cleared first so object pixels, and every pixel of an image without objects, hold {0, 0}.
  map.ClearElements();
  std::vector<std::pair<int32_t, int32_t>> objects;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Row(y)[x] != background) objects.emplace_back(x, y);
  if (objects.empty()) return map;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Row(y)[x] != background) continue;
      // Objects are scanned in row-major order and only a strictly smaller distance replaces best,
      // so among equally near objects the first in that order wins; the transform must break ties
      // the same way.
      uint32_t best = UINT32_MAX;
      TComplex vector{0, 0};
      for (const auto& [ox, oy] : objects) {
        const int32_t dx = ox - x, dy = oy - y;
        const uint32_t d = static_cast<uint32_t>(dx * dx + dy * dy);
        if (d < best) {
          best = d;
          // The vector points from the background pixel to the object.
          vector = {double(dx), double(dy)};
        }
      }
      map.ElementAt(x, y) = vector;
    }
  return map;
}

bool SameElements(const TComplexMap& a, const TComplexMap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Elements(), b.Elements(), static_cast<size_t>(a.Size())) == 0;
}

TEST(StatisticsMap, MatchesTheLiteralWindowSums) {
  // -3 and 0 give empty windows, 1 a single pixel with deviation 0, 4 an even window, and 40 a
  // window larger than the whole 37 x 23 image.
  for (const int32_t window : {-3, 0, 1, 3, 4, 9, 40}) {
    for (const uint32_t seed : {1u, 2u}) {
      const TLinearBitmap image = testing::RandomGray8(37, 23, seed);
      TComplexMap map;
      {
        ProcessorCountOverride threads(3);  // blocks start mid-image
        map.StatisticsMap(image, window);
      }
      const TComplexMap expected = LiteralStatisticsMap(image, window);
      for (int32_t i = 0; i < map.Count(); ++i) {
        EXPECT_NEAR(map.Elements()[i].re, expected.Elements()[i].re, 1e-12) << window;
        EXPECT_NEAR(map.Elements()[i].im, expected.Elements()[i].im, 1e-12) << window;
      }
    }
  }
}

TEST(StatisticsMap, ConstantAndBlackImages) {
  TLinearBitmap gray(5, 4, TPixelFormat::Indexed8);
  gray.Fill(100);
  TComplexMap map;
  map.StatisticsMap(gray, 3);
  // A constant window has mean 100 and a deviation of exactly 0.
  for (int32_t i = 0; i < map.Count(); ++i) {
    EXPECT_EQ(map.Elements()[i].re, 100.0);
    EXPECT_EQ(map.Elements()[i].im, 0.0);
  }
  gray.Fill(0);
  map.StatisticsMap(gray, 3);
  // All-black windows give a zero mean and a zero deviation.
  for (int32_t i = 0; i < map.Count(); ++i) EXPECT_EQ(Amplitude(map.Elements()[i]), 0.0);
  // Window 4 covers x - 2 ... x + 1: a single bright pixel at x = 3 reaches back to x = 2 only.
  TLinearBitmap line = Gray8Of(6, 1, {0, 0, 0, 8, 0, 0});
  map.StatisticsMap(line, 4);
  EXPECT_EQ(map.ElementAt(1, 0).re, 0.0);
  // x = 2 covers x = 0 ... 3, mean 8 / 4; x = 5 is clipped to x = 3 ... 5, mean 8 / 3.
  EXPECT_EQ(map.ElementAt(2, 0).re, 2.0);
  EXPECT_EQ(map.ElementAt(5, 0).re, 8.0 / 3);
}

TEST(DistanceTransform, SinglePointAndEmptyImage) {
  TLinearBitmap image(8, 8, TPixelFormat::Indexed8);
  image.Fill(0);
  TComplexMap map;
  // With no object pixels every element stays 0.
  map.DistanceTransform(image, 0);
  for (int32_t i = 0; i < map.Count(); ++i) EXPECT_EQ(Amplitude(map.Elements()[i]), 0.0);
  image.Row(4)[3] = 1;
  map.DistanceTransform(image, 0);
  // The only object is at (3, 4), so (0, 0) holds the vector (3, 4) of length 5, and the object
  // pixel itself holds 0.
  EXPECT_EQ(map.ElementAt(0, 0).re, 3.0);
  EXPECT_EQ(map.ElementAt(0, 0).im, 4.0);
  EXPECT_EQ(Amplitude(map.ElementAt(0, 0)), 5.0);
  EXPECT_EQ(map.ElementAt(3, 4).re, 0.0);
}

// Random sparse images, ties included: identical to the exhaustive search, element for element.
TEST(DistanceTransform, IdenticalToTheExhaustiveSearch) {
  std::mt19937 random(5);
  for (const int density : {1, 5, 30}) {
    for (const int32_t size : {64, 17}) {
      std::vector<uint8_t> bytes(static_cast<size_t>(size) * (size + 3));
      // About density percent of the pixels become objects (200) and the rest background (7); the
      // 17-wide case and the 3 extra rows make the images odd-sized and not square.
      for (auto& b : bytes) b = static_cast<int>(random() % 100) < density ? 200 : 7;
      const TLinearBitmap image = Gray8Of(size, size + 3, bytes);
      TComplexMap map;
      map.DistanceTransform(image, 7);
      // Exact equality covers which of several equally near objects each pixel points to.
      EXPECT_TRUE(SameElements(map, LiteralDistanceTransform(image, 7))) << "density " << density << " size " << size;
    }
  }
}

}  // namespace
}  // namespace pixtrel

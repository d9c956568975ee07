// Enlargement by repeated edge-directed doubling (the Resize dialog's Wiener methods).
#include "processing/resize/WienerEnlarge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/FloatMap.h"
#include "maps/interpolation/WienerDouble.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::RandomImage;
using testing::SamePixels;

TLinearBitmap Enlarged(const TLinearBitmap& source, int32_t width, int32_t height, double gamma, int32_t order) {
  TLinearBitmap dest;
  WienerEnlarge(source, width, height, gamma, dest, order);
  return dest;
}

// One doubling at gamma 1 is exactly the map doubling rounded back to bytes (nothing trimmed,
// nothing resampled), and every source pixel survives at the even positions of each doubling.
TEST(WienerEnlarge, GrayDoublingKeepsTheKnownSamples) {
  const TLinearBitmap source = RandomImage(9, 7, TPixelFormat::Indexed8, 3);
  TFloatMap map(9, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x) map.ElementAt(x, y) = source.Row(y)[x];
  WienerDouble(map, 4);
  const TLinearBitmap doubled = Enlarged(source, 18, 14, 1, 4);
  ASSERT_EQ(doubled.Width(), 18);
  ASSERT_EQ(doubled.Height(), 14);
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 18; ++x)
      ASSERT_EQ(int{doubled.Row(y)[x]}, static_cast<int>(std::clamp(std::nearbyint(map.ElementAt(x, y)), 0.0, 255.0)))
          << x << "," << y;

  for (double gamma : {1.0, 2.2})
    for (int32_t order : {4, 6}) {
      const TLinearBitmap quadrupled = Enlarged(source, 36, 28, gamma, order);
      ASSERT_EQ(quadrupled.Width(), 36);
      for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
          ASSERT_EQ(quadrupled.Row(4 * y)[4 * x], source.Row(y)[x]) << gamma << " M=" << order << " " << x << "," << y;
    }
}

// Any target the doubling overshoots, unevenly, in opposite directions or from a single row
// or column, comes out at exactly the asked size.
TEST(WienerEnlarge, ReachesEveryTargetSize) {
  const struct {
    int32_t width, height, newWidth, newHeight;
  } cases[] = {{5, 5, 13, 7}, {30, 20, 45, 10}, {12, 8, 12, 30}, {9, 1, 20, 3}, {1, 6, 4, 25}, {2, 2, 3, 3}};
  for (const auto& c : cases)
    for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
      const TLinearBitmap source = RandomImage(c.width, c.height, format, 11);
      const TLinearBitmap dest = Enlarged(source, c.newWidth, c.newHeight, 2.2, 6);
      EXPECT_EQ(dest.Width(), c.newWidth) << c.width << "x" << c.height;
      EXPECT_EQ(dest.Height(), c.newHeight) << c.width << "x" << c.height;
      EXPECT_EQ(dest.PixelFormat(), format);
    }
}

TEST(WienerEnlarge, ConstantImagesStayConstant) {
  TLinearBitmap gray(7, 5, TPixelFormat::Indexed8), color(7, 5, TPixelFormat::Bgr24);
  gray.Fill(123);
  color.FillColor(MakeColor(200, 30, 90));
  for (double gamma : {1.0, 2.2})
    for (int32_t order : {4, 6}) {
      TLinearBitmap expectedGray(20, 13, TPixelFormat::Indexed8);
      expectedGray.Fill(123);
      EXPECT_TRUE(SamePixels(Enlarged(gray, 20, 13, gamma, order), expectedGray)) << gamma << " M=" << order;
      // The colour goes through byte Y, Cb and Cr planes, so it may move by one level, but it
      // must be the same everywhere.
      const TLinearBitmap enlarged = Enlarged(color, 20, 13, gamma, order);
      TLinearBitmap expectedColor(20, 13, TPixelFormat::Bgr24);
      expectedColor.FillColor(enlarged.GetPixelColor(0, 0));
      EXPECT_TRUE(SamePixels(enlarged, expectedColor)) << gamma << " M=" << order;
      expectedColor.FillColor(MakeColor(200, 30, 90));
      EXPECT_TRUE(testing::SamplesWithin(enlarged, expectedColor, 1));
    }
}

TEST(WienerEnlarge, SameResultOnOneAndTwoThreads) {
  const TLinearBitmap source = RandomImage(23, 17, TPixelFormat::Bgr24, 5);
  TLinearBitmap results[2];
  for (int32_t threads : {1, 2}) {
    ProcessorCountOverride count(threads);
    results[threads - 1] = Enlarged(source, 50, 40, 2.2, 4);
  }
  EXPECT_TRUE(SamePixels(results[0], results[1]));
}

TEST(WienerEnlarge, RefusesOtherFormatsAndEmptiesOnNoSize) {
  TLinearBitmap palette = RandomImage(4, 4, TPixelFormat::Indexed8, 1);
  palette.Palette()[7] = {250, 0, 0};
  TLinearBitmap deep(4, 4, TPixelFormat::Gray16);
  for (const TLinearBitmap* source : {&palette, &deep})
    EXPECT_EQ(MessageOf<ELinearBitmap>([&] { Enlarged(*source, 8, 8, 1, 4); }), "Unsupported pixel format");

  TLinearBitmap dest = RandomImage(3, 3, TPixelFormat::Bgr24, 2);
  WienerEnlarge(RandomImage(4, 4, TPixelFormat::Bgr24, 1), 0, 8, 1, dest, 4);
  EXPECT_FALSE(dest.HasImage());
}

}  // namespace
}  // namespace pixtrel

/*
 * Tests Saturate, Threshold, Deinterlace and AddNoise on small images built here. GrayRows builds
 * a grey image with one value per row, and FirstColumn reads those values back. OnePixel builds a
 * single Bgr24 pixel and Ramp fills every byte with a distinct pattern. Expected values are
 * checked against worked arithmetic, a destination must leave its source untouched, and
 * unsupported formats must throw ELinearBitmap. The noise tests use fixed seeds, and because the
 * counts vary with the random values they are checked within bands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "processing/manipulation/AddNoise.h"
#include "processing/manipulation/Deinterlace.h"
#include "processing/manipulation/Saturate.h"
#include "processing/manipulation/Threshold.h"
#include "support/MorphologyFixtures.h"

namespace pixtrel {
namespace {

using testing::SamePixels;

// A grey image whose rows hold the given values (one value per row, repeated along it).
TLinearBitmap GrayRows(const std::vector<uint8_t>& rows, int32_t width = 4) {
  TLinearBitmap image(width, static_cast<int32_t>(rows.size()), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = rows[y];
  return image;
}

std::vector<uint8_t> FirstColumn(const TLinearBitmap& image) {
  std::vector<uint8_t> column;
  for (int32_t y = 0; y < image.Height(); ++y) column.push_back(image.Row(y)[0]);
  return column;
}

TLinearBitmap OnePixel(uint8_t red, uint8_t green, uint8_t blue) {
  TLinearBitmap image(1, 1, TPixelFormat::Bgr24);
  // Bgr24 stores blue first, so red goes in byte 2.
  image.Row(0)[0] = blue;
  image.Row(0)[1] = green;
  image.Row(0)[2] = red;
  return image;
}

TLinearBitmap Ramp(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b) image.Row(y)[b] = static_cast<uint8_t>(b * 3 + y * 7);
  return image;
}

TEST(Saturate, GrayAndStrongerColors) {
  // The expected values fit grey = (2R + 3G + B) / 6 and channel' = grey + factor * (channel -
  // grey), clamped and rounded. For {20, 50, 110}, grey is 300 / 6 = 50, so red becomes 50 + 0.5 *
  // (20 - 50) = 35.
  const struct {
    uint8_t in[3];
    double factor;
    uint8_t out[3];  // red, green, blue
  } cases[] = {
      {{255, 0, 0}, 0, {85, 85, 85}},       // grey (2 * 255) / 6
      {{200, 100, 100}, 2, {255, 67, 67}},  // grey 133.3: 266.7 clamps, 66.7 rounds up
      {{10, 200, 90}, 1, {10, 200, 90}},    // identity
      {{20, 50, 110}, 0.5, {35, 50, 80}},   // grey 50: halfway
  };
  for (const auto& c : cases) {
    TLinearBitmap image = OnePixel(c.in[0], c.in[1], c.in[2]);
    Saturate(image, nullptr, c.factor);
    // Bytes 2, 1 and 0 hold red, green and blue, which matches the order of out.
    EXPECT_EQ(image.Row(0)[2], c.out[0]);
    EXPECT_EQ(image.Row(0)[1], c.out[1]);
    EXPECT_EQ(image.Row(0)[0], c.out[2]);
  }
}

TEST(Saturate, DestLeavesSourceAndOnlyColorIsAccepted) {
  TLinearBitmap source = Ramp(5, 4, TPixelFormat::Bgr24);
  const TLinearBitmap original(source);
  TLinearBitmap dest;
  Saturate(source, &dest, 0);
  EXPECT_TRUE(SamePixels(source, original));
  // Factor 0 makes each pixel grey, so pixel 4 of row 3 has blue in byte 12 equal to red in byte
  // 14.
  EXPECT_EQ(dest.Row(3)[12], dest.Row(3)[14]);
  TLinearBitmap gray(2, 2, TPixelFormat::Indexed8);
  // Saturate needs a colour image, so the Indexed8 image must throw.
  EXPECT_THROW(Saturate(gray, nullptr, 1), ELinearBitmap);
}

TEST(Threshold, BytesAboveTheLevelBecomeWhite) {
  TLinearBitmap gray = GrayRows({0, 127, 128, 255});
  // Only bytes strictly above the level become 255, so 127 stays at 0 and 128 becomes 255.
  Threshold(gray, 127, nullptr);
  EXPECT_EQ(FirstColumn(gray), (std::vector<uint8_t>{0, 0, 255, 255}));

  TLinearBitmap color = OnePixel(128, 127, 200);
  TLinearBitmap dest;
  // Each byte is compared on its own: red 128 and blue 200 exceed 127, while green 127 does not.
  Threshold(color, 127, &dest);
  EXPECT_EQ(dest.Row(0)[2], 255);
  EXPECT_EQ(dest.Row(0)[1], 0);
  EXPECT_EQ(dest.Row(0)[0], 255);
  EXPECT_EQ(color.Row(0)[1], 127);  // the source is kept

  TLinearBitmap level254 = GrayRows({254, 255});
  // At level 254 only 255 lies above it, which checks the top edge of the range.
  Threshold(level254, 254, nullptr);
  EXPECT_EQ(FirstColumn(level254), (std::vector<uint8_t>{0, 255}));
}

TEST(Deinterlace, RebuildsOneField) {
  // With odd set, rows 1, 3 and so on are rebuilt as (above + below + 1) >> 1; otherwise the even
  // rows are rebuilt. An edge row copies its only neighbour. With a threshold, a row keeps its
  // value when it is within the threshold of that average. In the sixth case, row 2 becomes (0 +
  // 200 + 1) >> 1 = 100.
  const struct {
    std::vector<uint8_t> rows;
    bool odd;
    int32_t threshold;
    std::vector<uint8_t> expected;
  } cases[] = {
      {{10, 90}, true, 0, {10, 10}},   // the last row copies the row above
      {{10, 90}, false, 0, {90, 90}},  // row 0 copies row 1
      {{50}, true, 0, {50}},           // one row: nothing to rebuild from
      {{50}, false, 0, {50}},
      {{10, 0, 13, 200, 20}, true, 0, {10, 12, 13, 17, 20}},  // (10 + 13 + 1) shr 1 = 12
      {{10, 0, 13, 200, 20}, false, 0, {0, 0, 100, 200, 200}},
      {{100, 0, 100, 98, 100, 250}, true, 3, {100, 100, 100, 98, 100, 100}},  // |100 - 98| < 3 stays
      {{100, 0, 100, 97, 100}, true, 3, {100, 100, 100, 100, 100}},           // |100 - 97| >= 3 changes
  };
  for (const auto& c : cases) {
    TLinearBitmap image = GrayRows(c.rows);
    Deinterlace(image, c.odd, c.threshold);
    EXPECT_EQ(FirstColumn(image), c.expected) << "rows " << c.rows.size() << " odd " << c.odd;
  }
}

TEST(Deinterlace, WorksOnEveryChannel) {
  TLinearBitmap image = Ramp(3, 3, TPixelFormat::Bgr24);
  const TLinearBitmap original(image);
  Deinterlace(image, true, 0);
  // All 9 bytes of row 1 are averaged with the bytes above and below, whichever channel they
  // belong to.
  for (int32_t b = 0; b < 9; ++b) EXPECT_EQ(image.Row(1)[b], (original.Row(0)[b] + original.Row(2)[b] + 1) >> 1) << b;
}

TEST(AddNoise, ParametersThatChangeNothing) {
  // An n of zero or below must leave both formats byte for byte unchanged.
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
    const TLinearBitmap original = Ramp(16, 9, format);
    const struct {
      TNoiseMode mode;
      int32_t n;
    } cases[] = {{TNoiseMode::White, 0},
                 {TNoiseMode::White, -5},
                 {TNoiseMode::SaltAndPepper, 0},
                 {TNoiseMode::SaltAndPepper, -1}};
    for (const auto& c : cases) {
      TLinearBitmap image(original);
      AddNoise(image, c.mode, c.n, 1234);
      EXPECT_TRUE(SamePixels(image, original)) << c.n;
    }
  }
}

// N = 1 (strength 1000 per mille) turns every pixel black or white, all its bytes alike.
TEST(AddNoise, SaltAndPepperEveryPixel) {
  TLinearBitmap image = Ramp(40, 30, TPixelFormat::Bgr24);
  AddNoise(image, TNoiseMode::SaltAndPepper, 1, 99);
  int32_t white = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const uint8_t* p = image.Row(y) + 3 * x;
      // All three bytes must be equal, so black or white is chosen per pixel, not per byte.
      ASSERT_TRUE((p[0] == 0 || p[0] == 255) && p[1] == p[0] && p[2] == p[0]);
      white += p[0] == 255;
    }
  // Of 1200 pixels about half are expected to turn white, so 600 ± 100 is allowed.
  EXPECT_GT(white, 500);
  EXPECT_LT(white, 700);
}

// One pixel in N changes; none keeps a value other than its own, 0 or 255.
TEST(AddNoise, SaltAndPepperShareOfPixels) {
  TLinearBitmap image(100, 100, TPixelFormat::Indexed8);
  image.Fill(128);
  AddNoise(image, TNoiseMode::SaltAndPepper, 10, 5);
  int32_t changed = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const uint8_t v = image.Row(y)[x];
      ASSERT_TRUE(v == 128 || v == 0 || v == 255);
      changed += v != 128;
    }
  // About one in 10 of the 10000 pixels should change, giving roughly 1000 within ± 150.
  EXPECT_GT(changed, 850);
  EXPECT_LT(changed, 1150);
}

// Every byte moves by r - (N + 1) div 2 with r in 0 ... N: the band -10 ... 10 for N = 20, all of
// it used, clamped at 0 and 255.
TEST(AddNoise, WhiteNoiseBand) {
  TLinearBitmap image(64, 64, TPixelFormat::Bgr24);
  image.Fill(128);
  image.Row(0)[0] = 3;
  image.Row(0)[1] = 250;
  AddNoise(image, TNoiseMode::White, 20, 42);
  std::vector<int32_t> seen(21, 0);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t b = (y == 0 ? 2 : 0); b < 64 * 3; ++b) {
      const int32_t d = image.Row(y)[b] - 128;
      ASSERT_LE(std::abs(d), 10);
      ++seen[d + 10];
    }
  // About 12286 bytes spread over 21 offsets gives roughly 585 per offset, so more than 400 each
  // shows that every offset is used.
  for (int32_t count : seen) EXPECT_GT(count, 400);
  // A byte of 3 can rise to at most 13, and 250 can fall to at least 240.
  EXPECT_LE(image.Row(0)[0], 13);
  EXPECT_GE(image.Row(0)[1], 240);
}

TEST(AddNoise, SameSeedSameNoise) {
  TLinearBitmap a = Ramp(30, 20, TPixelFormat::Indexed8), b(a), c(a);
  AddNoise(a, TNoiseMode::White, 50, 7);
  AddNoise(b, TNoiseMode::White, 50, 7);
  AddNoise(c, TNoiseMode::White, 50, 8);
  EXPECT_TRUE(SamePixels(a, b));
  // A different seed must give different noise.
  EXPECT_FALSE(SamePixels(a, c));
}

TEST(SimpleManipulations, RefuseOtherFormats) {
  // Gray16 is rejected by Threshold, Deinterlace and AddNoise.
  TLinearBitmap image(3, 3, TPixelFormat::Gray16);
  EXPECT_THROW(Threshold(image, 127, nullptr), ELinearBitmap);
  EXPECT_THROW(Deinterlace(image, true, 0), ELinearBitmap);
  EXPECT_THROW(AddNoise(image, TNoiseMode::White, 5, 1), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

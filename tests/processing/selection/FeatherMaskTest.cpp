/*
 * Checks FeatherMask, which lowers mask values next to lower pixels into a ramp of 1, 2, 3 ... up
 * to the feather. It must equal LiteralFeatherMask, the pass-by-pass definition, on random masks
 * of many sizes and feathers, on one thread and on eight. It must also match stored results for
 * binary masks. Out-of-range feathers are clamped and non-grey bitmaps refused.
 */
#include "processing/selection/FeatherMask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

// The definition, pass by pass: for i = 1..Feather every pixel above i with a 4-neighbour below
// i becomes i, in place, rows top to bottom, corners skipped.
void LiteralFeatherMask(TLinearBitmap& mask, int32_t feather) {
  const int32_t w = mask.Width(), h = mask.Height();
  auto at = [&](int32_t x, int32_t y) -> uint8_t& { return mask.Row(y)[x]; };
  for (int32_t i = 1; i <= feather; ++i)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Corners are skipped, so a 1 x 1 mask, and every pixel of a 2 x 2 mask, never change.
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) continue;
        if (at(x, y) <= i) continue;
        // A pixel lowered to i in this pass is not below i, so it never seeds a neighbour in the
        // same pass. In-place updates and row order therefore cannot change the result.
        const bool lower = (x > 0 && at(x - 1, y) < i) || (x + 1 < w && at(x + 1, y) < i) ||
                           (y > 0 && at(x, y - 1) < i) || (y + 1 < h && at(x, y + 1) < i);
        if (lower) at(x, y) = static_cast<uint8_t>(i);
      }
}

TLinearBitmap RandomMask(std::mt19937& random, int32_t w, int32_t h) {
  TLinearBitmap mask(w, h, TPixelFormat::Indexed8);
  // Mostly selected with holes, grey values and a few low seeds, so that fronts meet.
  std::discrete_distribution<int> pick({60, 15, 15, 10});
  std::uniform_int_distribution<int> gray(1, 254), low(0, 8);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int kind = pick(random);
      mask.Row(y)[x] = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? gray(random) : low(random);
    }
  return mask;
}

// Compares the first byte of each pixel over a's size, which covers the grey masks here.
bool SamePixels(const TLinearBitmap& a, const TLinearBitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (a.Row(y)[x] != b.Row(y)[x]) return false;
  return true;
}

TEST(FeatherMask, EqualsTheLiteralPassesOnRandomMasks) {
  std::mt19937 random(7);
  const struct { int32_t w, h; } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 3}, {17, 5}, {70, 90}, {130, 41}};
  for (const auto& size : sizes)
    for (int32_t feather : {0, 1, 2, 3, 7, 16, 40, 254}) {
      for (int round = 0; round < 3; ++round) {
        TLinearBitmap expected = RandomMask(random, size.w, size.h);
        TLinearBitmap actual(expected);
        LiteralFeatherMask(expected, feather);
        FeatherMask(actual, feather);
        ASSERT_TRUE(SamePixels(expected, actual)) << size.w << "x" << size.h << " feather " << feather;
      }
    }
}

TEST(FeatherMask, OneAndManyThreadsAgreeOnAWideSparseMask) {
  std::mt19937 random(3);
  TLinearBitmap mask(300, 200, TPixelFormat::Indexed8);
  mask.Fill(255);
  // Forty zero seeds in a field of 255: with feather 60 their ramps spread across many rows.
  for (int i = 0; i < 40; ++i) mask.Row(random() % 200)[random() % 300] = 0;
  TLinearBitmap single(mask), many(mask);
  {
    ProcessorCountOverride one(1);
    FeatherMask(single, 60);
  }
  {
    ProcessorCountOverride eight(8);
    FeatherMask(many, 60);
  }
  LiteralFeatherMask(mask, 60);
  EXPECT_TRUE(SamePixels(single, mask));
  EXPECT_TRUE(SamePixels(many, mask));
}

TEST(FeatherMask, EqualsScipysTaxicabTransformOnBinaryMasks) {
  BitmapLoaders();
  const std::string folder = std::string(PIXTREL_TEST_DATA) + "/operations/";
  for (int n = 0; n < 3; ++n)
    for (int feather : {1, 5, 254}) {
      TLinearBitmap mask, expected;
      mask.LoadFromFile(folder + "binary_mask_" + std::to_string(n) + ".png");
      expected.LoadFromFile(folder + "binary_mask_" + std::to_string(n) + "_f" + std::to_string(feather) + ".png");
      ASSERT_EQ(mask.PixelFormat(), TPixelFormat::Indexed8);
      FeatherMask(mask, feather);
      EXPECT_TRUE(SamePixels(mask, expected)) << n << " feather " << feather;
    }
}

TEST(FeatherMask, ClampsFeatherAndRefusesOtherFormats) {
  TLinearBitmap mask(9, 1, TPixelFormat::Indexed8);
  mask.Fill(255);
  mask.Row(0)[0] = 0;  // a corner: it stays, and it seeds the row
  TLinearBitmap clamped(mask), negative(mask);
  // Pass i lowers x = i from 255 to i, because its left neighbour already holds i - 1. x = 8 is a
  // corner of the one-row image and keeps 255, so any feather of 7 or more, clamped or not, gives
  // this row.
  FeatherMask(clamped, 100000);
  // A negative feather runs no pass.
  FeatherMask(negative, -5);
  const uint8_t expected[9] = {0, 1, 2, 3, 4, 5, 6, 7, 255};  // the far end is a corner too
  for (int x = 0; x < 9; ++x) EXPECT_EQ(clamped.Row(0)[x], expected[x]) << x;
  EXPECT_TRUE(SamePixels(negative, mask));
  TLinearBitmap color(4, 4, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf([&] { FeatherMask(color, 3); }), "Unsupported bitmap format");
}

}  // namespace
}  // namespace pixtrel

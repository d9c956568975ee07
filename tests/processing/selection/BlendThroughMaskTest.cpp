/*
 * Checks BlendThroughMask, which mixes a before and an after image per pixel through a grey mask.
 * The after weight is the mask value over the threshold, capped at 1, the rest goes to before, and
 * halves round to even. A threshold of zero or below takes after everywhere. Colour images use the
 * same weight on every channel, and mismatched formats or sizes are refused.
 */
#include "processing/selection/BlendThroughMask.h"

#include <gtest/gtest.h>

#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TLinearBitmap Row8(std::initializer_list<uint8_t> values) {
  TLinearBitmap bitmap(static_cast<int32_t>(values.size()), 1, TPixelFormat::Indexed8);
  int32_t x = 0;
  for (uint8_t v : values) bitmap.Row(0)[x++] = v;
  return bitmap;
}

TEST(BlendThroughMask, WeighsByMaskAndRoundsHalvesToEven) {
  // Threshold 4: m = 2 gives c = 0.5 exactly; 0.5 * 0 + 0.5 * 5 = 2.5 -> 2, 0.5 * 0 + 0.5 * 7 = 3.5 -> 4.
  const TLinearBitmap before = Row8({0, 0, 10, 10, 10, 100});
  const TLinearBitmap after = Row8({5, 7, 20, 20, 20, 200});
  // With threshold 4, mask values 0, 1 and 2 give after weights 0, 0.25 and 0.5, while 4 and 255
  // both give 1.
  const TLinearBitmap mask = Row8({2, 2, 0, 1, 4, 255});
  TLinearBitmap dest;
  BlendThroughMask(before, after, mask, 4, dest);
  const uint8_t expected[] = {2, 4, 10, 12 /* 10 * 0.75 + 20 * 0.25 = 12.5 -> 12 */, 20, 200};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(dest.Row(0)[x], expected[x]) << x;
}

TEST(BlendThroughMask, ThresholdZeroIsAfterEverywhere) {
  const TLinearBitmap before = Row8({1, 2, 3}), after = Row8({9, 8, 7}), mask = Row8({0, 0, 0});
  for (int32_t threshold : {0, -3}) {
    TLinearBitmap dest;
    BlendThroughMask(before, after, mask, threshold, dest);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dest.Row(0)[x], after.Row(0)[x]);
  }
}

TEST(BlendThroughMask, BlendsEveryChannelOfColorImages) {
  TLinearBitmap before(2, 1, TPixelFormat::Bgr24), after(2, 1, TPixelFormat::Bgr24);
  before.Fill(0);
  after.Fill(200);
  const TLinearBitmap mask = Row8({1, 3});
  TLinearBitmap dest;
  BlendThroughMask(before, after, mask, 4, dest);
  // Mask 1 gives 200 x 0.25 = 50 on each of the three channels, and mask 3 gives 150.
  const uint8_t expected[] = {50, 50, 50, 150, 150, 150};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dest.Row(0)[i], expected[i]) << i;
}

TEST(BlendThroughMask, RefusesMismatchedFormats) {
  const TLinearBitmap gray = Row8({1, 2});
  TLinearBitmap color(2, 1, TPixelFormat::Bgr24), wide(2, 1, TPixelFormat::Bgrx32), dest;
  auto message = [&](const TLinearBitmap& b, const TLinearBitmap& a, const TLinearBitmap& m) {
    return testing::MessageOf<ELinearBitmap>([&] { BlendThroughMask(b, a, m, 4, dest); });
  };
  EXPECT_EQ(message(gray, color, gray), "Unsupported pixel format");
  EXPECT_EQ(message(color, color, color), "Unsupported pixel format");
  EXPECT_EQ(message(wide, wide, gray), "Unsupported pixel format");
  // The after row is 3 wide against 2, and a size mismatch gets the same message.
  EXPECT_EQ(message(gray, Row8({1, 2, 3}), gray), "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel

/*
 * Checks that RepeatImage lays the source out as a grid of whole copies, keeps an indexed image's
 * palette and can write into its own source. It also checks that sizes out of range fail with a
 * bitmap error message. The message tells an unrepresentable size apart from one that is only too
 * large to allocate.
 */
#include "processing/resize/RepeatImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

TEST(RepeatImage, TilesTheImageAndKeepsThePalette) {
  TLinearBitmap source(3, 2, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) source.Row(y)[x] = static_cast<uint8_t>(10 * y + x);
  source.Palette()[2] = {1, 2, 3};
  // Source and destination are the same object here, so the tiles must still match a copy taken
  // before the call: pixel (x, y) equals source (x mod 3, y mod 2).
  TLinearBitmap tiled = source;
  RepeatImage(tiled, tiled, 4, 3);  // in place, as the dialog does
  ASSERT_EQ(tiled.Width(), 12);
  ASSERT_EQ(tiled.Height(), 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(tiled.Row(y)[x], source.Row(y % 2)[x % 3]) << x << "," << y;
  EXPECT_EQ(std::memcmp(tiled.Palette(), source.Palette(), sizeof(TPalette)), 0);

  TLinearBitmap color(2, 1, TPixelFormat::Bgr24), dest;
  // Two BGR pixels; tiling 2 across and 2 down gives each of the two rows the six bytes twice.
  std::memcpy(color.Row(0), "\1\2\3\4\5\6", 6);
  RepeatImage(color, dest, 2, 2);
  for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(std::memcmp(dest.Row(y), "\1\2\3\4\5\6\1\2\3\4\5\6", 12), 0);
}

// Sizes are checked in 64 bits before anything is allocated; the target keeps its image.
TEST(RepeatImage, RefusesSizesBeyondTheImageModel) {
  // 3,000,000 pixels times 1000 copies is 3e9, past any 32-bit width, so this is refused as a
  // size; a count of 0 below is refused the same way.
  const TLinearBitmap wide(3000000, 1, TPixelFormat::Indexed8);
  // At 2000 x 2000 x 3 bytes, 40 x 40 copies give 80,000 x 80,000 x 3, about 19.2e9 bytes: a valid
  // size that cannot be allocated.
  const TLinearBitmap large(2000, 2000, TPixelFormat::Bgr24);
  TLinearBitmap dest(5, 5, TPixelFormat::Bgr24);
  const struct {
    std::function<void()> action;
    const char* message;
  } cases[] = {{[&] { RepeatImage(wide, dest, 1000, 1); }, "Invalid bitmap size"},  // 3e9 pixels wide
               {[&] { RepeatImage(large, dest, 0, 1); }, "Invalid bitmap size"},
               {[&] { RepeatImage(large, dest, 1000, 1); }, "Out of memory"},  // 12 GB
               {[&] { RepeatImage(large, dest, 40, 40); }, "Out of memory"}};
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<ELinearBitmap>(c.action), c.message);
    EXPECT_EQ(dest.Width(), 5);
  }
}

}  // namespace
}  // namespace pixtrel

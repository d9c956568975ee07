/*
 * Tests TFocusBlurFilter, which blurs each pixel by an amount from a blur map. The amount is zero
 * on the focus row, rises with distance from it over depthRows, and is capped by an optional mask.
 * Blur sets the filter up through its setters and runs Execute into a fresh bitmap.
 * FullBlurReference recomputes in integers what every pixel gets at amount 255, so depth 0 can be
 * checked bit for bit. The other tests check that sharp pixels stay unchanged and do not leak into
 * blurred ones, that wide kernels do not overflow, how the map is derived, and that colour
 * channels blur as separate planes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/manipulation/FocusBlur.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;

TLinearBitmap Filled(int32_t width, int32_t height, uint8_t value, TPixelFormat format = TPixelFormat::Indexed8) {
  TLinearBitmap image(width, height, format);
  // Every byte of each row is filled, so colour formats get the value in all channels.
  for (int32_t y = 0; y < height; ++y) std::fill(image.Row(y), image.Row(y) + width * image.PixelSize(), value);
  return image;
}

TLinearBitmap Blur(const TLinearBitmap& source, float size, float focusRow, float depthRows,
                   const TLinearBitmap* mask = nullptr) {
  TLinearBitmap result;
  TFocusBlurFilter filter;
  filter.SetMask(mask);
  filter.SetSource(&source);
  filter.SetDest(&result);
  filter.SetSize(size);
  filter.SetFocusRow(focusRow);
  filter.SetDepthRows(depthRows);
  filter.Execute();
  return result;
}

// Every pixel at the full amount: a separable blur with the amount-255 kernel, normalised over the
// taps inside the image, horizontally and then vertically.
TLinearBitmap FullBlurReference(const TLinearBitmap& source, double size) {
  const int32_t taps = static_cast<int32_t>(std::nearbyint(size));
  std::vector<int64_t> kernel(taps);
  // Only the half kernel is stored: tap i weighs round(256 exp(-(2i/size)^2)), so size 6 gives
  // 256, 229 and 164 for i = 0, 1 and 2.
  for (int32_t i = 0; i < taps; ++i) kernel[i] = std::llround(256 * std::exp(-std::pow(i / (size / 2), 2)));
  auto pass = [&](const TLinearBitmap& in, bool vertical) {
    TLinearBitmap out(in);
    for (int32_t y = 0; y < in.Height(); ++y)
      for (int32_t x = 0; x < in.Width(); ++x) {
        int64_t weights = 0, values = 0;
        for (int32_t j = -(taps - 1); j <= taps - 1; ++j) {
          const int32_t sx = vertical ? x : x + j, sy = vertical ? y + j : y;
          if (sx < 0 || sy < 0 || sx >= in.Width() || sy >= in.Height()) continue;
          // Each tap is weighted by its kernel value times the full amount 255; taps outside the
          // image are skipped, so edge pixels are normalised over fewer taps.
          weights += kernel[std::abs(j)] * 255;
          values += kernel[std::abs(j)] * 255 * in.Row(sy)[sx];
        }
        if (weights > 0) out.Row(y)[x] = static_cast<uint8_t>(std::nearbyint(double(values) / double(weights)));
      }
    return out;
  };
  // The horizontal pass runs first, and the vertical pass runs on its output.
  return pass(pass(source, false), true);
}

TEST(FocusBlur, DepthZeroBlursEveryPixelFully) {
  const TLinearBitmap source = RandomImage(30, 20, TPixelFormat::Indexed8, 4);
  const TLinearBitmap expected = FullBlurReference(source, 6);
  // With depth 0 the focus row has no effect; an all-255 mask must give the same result as no
  // mask.
  EXPECT_TRUE(SamePixels(Blur(source, 6, 10, 0), expected));
  const TLinearBitmap fullMask = Filled(30, 20, 255);
  EXPECT_TRUE(SamePixels(Blur(source, 6, 10, 0, &fullMask), expected));
}

TEST(FocusBlur, FocusRowStaysSharpAndDistantRowsBlur) {
  const TLinearBitmap source = RandomImage(40, 30, TPixelFormat::Indexed8, 8);
  const TLinearBitmap result = Blur(source, 8, 15, 10);
  // Row 15 is the focus row, so its amount is zero and its bytes match the source.
  EXPECT_TRUE(std::equal(source.Row(15), source.Row(15) + 40, result.Row(15)));
  EXPECT_FALSE(std::equal(source.Row(0), source.Row(0) + 40, result.Row(0)));
}

TEST(FocusBlur, SharpPixelsNeitherChangeNorFeedTheirNeighbours) {
  // Left half 0 and sharp (mask 0), right half 200 and blurred: nothing of the left may reach the right.
  TLinearBitmap source = Filled(40, 10, 0);
  TLinearBitmap mask = Filled(40, 10, 0);
  for (int32_t y = 0; y < 10; ++y) {
    std::fill(source.Row(y) + 20, source.Row(y) + 40, uint8_t{200});
    std::fill(mask.Row(y) + 20, mask.Row(y) + 40, uint8_t{255});
  }
  // A size of 12 reaches across the boundary at x = 20, yet the right stays 200 and the left stays
  // 0.
  EXPECT_TRUE(SamePixels(Blur(source, 12, 0, 0, &mask), source));
  const TLinearBitmap zeroMask = Filled(40, 10, 0);
  const TLinearBitmap random = RandomImage(40, 10, TPixelFormat::Bgr24, 2);
  // An all-zero mask also leaves a colour image unchanged.
  EXPECT_TRUE(SamePixels(Blur(random, 12, 0, 0, &zeroMask), random));
}

TEST(FocusBlur, LargeSizeOnWhiteStaysWhite) {
  // 400 taps of up to 256 x 255 x 255 each: the sums need 64 bits.
  const TLinearBitmap white = Filled(400, 8, 255);
  EXPECT_TRUE(SamePixels(Blur(white, 1000, 0, 0), white));
}

TEST(FocusBlur, BlurMapCapsTheMaskByTheDistanceFromTheFocusRow) {
  const TLinearBitmap source = Filled(3, 30, 0);
  const TLinearBitmap mask = Filled(3, 30, 100);
  TFocusBlurFilter filter;
  filter.SetSource(&source);
  filter.SetMask(&mask);
  filter.SetFocusRow(10);
  filter.SetDepthRows(5);
  // The amount is round(distance / depth x 255) capped by the mask: distance 1 gives 51, and
  // distance 2 would give 102 but is capped at 100.
  const TLinearBitmap map = filter.GetBlurMap();
  const struct {
    int32_t row;
    uint8_t amount;
  } rows[] = {{10, 0}, {11, 51}, {9, 51}, {12, 100}, {29, 100}, {0, 100}};
  for (const auto& r : rows) EXPECT_EQ(map.Row(r.row)[1], r.amount) << "row " << r.row;
  filter.SetDepthRows(20);  // invalidates the map: row 12 becomes round(2 / 20 x 255)
  EXPECT_EQ(filter.GetBlurMap().Row(12)[1], 26);
}

TEST(FocusBlur, ColorPlanesBlurLikeGrayImages) {
  const TLinearBitmap color = RandomImage(25, 18, TPixelFormat::Bgr24, 6);
  // Each channel is blurred separately as an Indexed8 plane, and its bytes must match the colour
  // result.
  const TLinearBitmap result = Blur(color, 5, 3, 9);
  for (int32_t c = 0; c < 3; ++c) {
    TLinearBitmap plane(25, 18, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 25; ++x) plane.Row(y)[x] = color.Row(y)[3 * x + c];
    const TLinearBitmap blurred = Blur(plane, 5, 3, 9);
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 25; ++x) ASSERT_EQ(result.Row(y)[3 * x + c], blurred.Row(y)[x]) << c;
  }
}

}  // namespace
}  // namespace pixtrel

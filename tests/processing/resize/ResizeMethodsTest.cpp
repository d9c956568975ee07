// The Resize dialog's methods as ResizeWithMethod runs them, and their command-line names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/resize/PixelResize.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/resize/ResizeMethods.h"
#include "processing/resize/WienerEnlarge.h"
#include "support/ErrorMessage.h"
#include "support/ResizeFixtures.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::SamePixels;

// Bytes run i * 11 + y * 29, wrapping at 256, so neighbouring samples differ and different resizes
// are unlikely to give equal bytes.
TLinearBitmap Color(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t i = 0; i < width * 3; ++i) image.Row(y)[i] = static_cast<uint8_t>(i * 11 + y * 29);
  return image;
}

// Method value i pairs with names[i] both ways; FindResizeMethod wants the exact name and gives -1
// for anything else, even a prefix such as "lanczos".
TEST(ResizeMethods, NamesFollowTheCaptions) {
  const char* names[] = {"bilinear-interpolation", "pixel-resize",      "wiener-filter-m-4",
                         "wiener-filter-m-6",      "lanczos-a-2",       "lanczos-a-3",
                         "bicubic-spline",         "cardinal-sine-sinc"};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(ResizeMethodName(static_cast<TResizeMethod>(i)), names[i]);
    EXPECT_EQ(FindResizeMethod(names[i]), i);
  }
  EXPECT_EQ(FindResizeMethod("lanczos"), -1);
}

TEST(ResizeMethods, EachMethodRunsItsResize) {
  const TLinearBitmap source = Color(30, 20);
  const auto filtered = [&](const TLineResampler& resampler, int32_t w, int32_t h) {
    TLinearBitmap dest;
    FilteredResize(source, w, h, 2.2, dest, resampler);
    return dest;
  };
  const auto wiener = [&](int32_t order, int32_t w, int32_t h) {
    TLinearBitmap dest;
    WienerEnlarge(source, w, h, 2.2, dest, order);
    return dest;
  };
  // Bilinear is expected to give whatever ResizeBitmap picks for 30 x 20 -> 45 x 10, which widens
  // one way and narrows the other.
  TLinearBitmap bilinear, nearest;
  ResizeBitmap(source, bilinear, 45, 10, 2.2);
  PixelResize(source, 45, 10, nearest);
  // Reducing, the two Wiener methods are expected to give the filtered resize, M4 with Lanczos2
  // and M6 with Lanczos3; enlarging in either direction they use WienerEnlarge of order 4 or 6.
  const struct {
    TResizeMethod method;
    int32_t width, height;
    TLinearBitmap expected;
  } cases[] = {{TResizeMethod::Bilinear, 45, 10, bilinear},
               {TResizeMethod::Pixel, 45, 10, nearest},
               {TResizeMethod::WienerM4, 20, 10, filtered(Lanczos2Resampler(), 20, 10)},
               {TResizeMethod::WienerM6, 20, 10, filtered(Lanczos3Resampler(), 20, 10)},
               // Growing in either direction enlarges with the doubling of that order.
               {TResizeMethod::WienerM4, 45, 10, wiener(4, 45, 10)},
               {TResizeMethod::WienerM6, 61, 41, wiener(6, 61, 41)},
               {TResizeMethod::Lanczos3, 45, 10, filtered(Lanczos3Resampler(), 45, 10)}};
  // A fresh copy for each case, since ResizeWithMethod replaces the image it is given.
  for (const auto& c : cases) {
    TLinearBitmap image = source;
    ResizeWithMethod(image, c.width, c.height, 2.2, static_cast<int32_t>(c.method));
    EXPECT_TRUE(SamePixels(image, c.expected)) << ResizeMethodName(c.method);
  }
}

// A colour palette and a single pixel only ever take whole pixels.
TEST(ResizeMethods, PalettesAndSinglePixelsTakePixelResize) {
  TLinearBitmap palette(6, 4, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) palette.Row(y)[x] = static_cast<uint8_t>(x + 6 * y);
  // A non-grey entry makes this a colour palette; together with the 1 x 1 colour image it must
  // come out as PixelResize would, even though Lanczos3 is asked for.
  palette.Palette()[1] = {200, 0, 0};
  TLinearBitmap dot = Color(1, 1);
  for (TLinearBitmap* source : {&palette, &dot}) {
    TLinearBitmap expected, image = *source;
    PixelResize(*source, 9, 7, expected);
    ResizeWithMethod(image, 9, 7, 2.2, static_cast<int32_t>(TResizeMethod::Lanczos3));
    EXPECT_TRUE(SamePixels(image, expected));
  }
}

TEST(ResizeMethods, UnknownMethods) {
  TLinearBitmap image = Color(10, 10);
  // The eight named methods are 0 to 7, so 8 is one past the end and -1 is below it; both fail
  // with "Not implemented".
  const std::function<void()> failures[] = {[&] { ResizeWithMethod(image, 5, 5, 2.2, 8); },
                                            [&] { ResizeWithMethod(image, 5, 5, 2.2, -1); }};
  for (const auto& failure : failures) EXPECT_EQ(MessageOf(failure), "Not implemented");
  // After both failures the image still holds its original pixels.
  EXPECT_TRUE(SamePixels(image, Color(10, 10)));
}

}  // namespace
}  // namespace pixtrel

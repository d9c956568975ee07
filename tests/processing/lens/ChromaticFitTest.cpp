#include "processing/lens/ChromaticFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "processing/lens/LensCorrectionTransform.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

constexpr int32_t kWidth = 480, kHeight = 360;

double Pattern(double x, double y) { return 127.5 + 100 * std::sin(x * 0.37) * std::cos(y * 0.29); }

// Green shows the pattern as it is; red and blue show it as a lens of strength K would, so that
// correcting them with K (and green with 0) lines the planes up.
TLinearBitmap Photographed(double redStrength, double blueStrength) {
  TLinearBitmap image(kWidth, kHeight, TPixelFormat::Bgr24);
  const auto lens = [](double k) {
    TLensCorrectionTransform transform(kWidth, kHeight);
    transform.SetCenter(kWidth / 2.0, kHeight / 2.0);
    transform.SetStrength(k);
    return transform;
  };
  const TLensCorrectionTransform red = lens(redStrength), blue = lens(blueStrength);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const TPointD p{static_cast<double>(x), static_cast<double>(y)};
      const TPointD r = red.Transform(p), b = blue.Transform(p);
      uint8_t* pixel = image.Row(y) + x * 3;
      pixel[0] = static_cast<uint8_t>(std::lround(Pattern(b.x, b.y)));
      pixel[1] = static_cast<uint8_t>(std::lround(Pattern(p.x, p.y)));
      pixel[2] = static_cast<uint8_t>(std::lround(Pattern(r.x, r.y)));
    }
  return image;
}

TEST(ChromaticFit, FindsTheStrengthsThatAlignRedAndBlueWithGreen) {
  const TLinearBitmap image = Photographed(0.03, -0.02);
  // The corner region, where the planes are furthest apart; green strength 0 leaves it in place.
  // Nearest-neighbour renderings tell strengths apart only as far as they move pixels.
  const TChromaticFit fit = FitRedBlueToGreen(image, {}, {4, 4, 124, 94});
  EXPECT_EQ(fit.rectangle, (TPixelRect{4, 4, 124, 94}));
  EXPECT_NEAR(fit.red, 0.03, 0.004);
  EXPECT_NEAR(fit.blue, -0.02, 0.004);
}

TEST(ChromaticFit, NeedsARectangleAndAColourImage) {
  const TLinearBitmap image = Photographed(0, 0);
  for (const TPixelRect selection : {TPixelRect{-1, 0, 10, 10}, TPixelRect{10, 0, 10, 10}, TPixelRect{5, 7, 20, 7}})
    EXPECT_EQ(MessageOf([&] { FitRedBlueToGreen(image, {}, selection); }), "First select a rectangle in the region");
  const TLinearBitmap grey(10, 10, TPixelFormat::Indexed8);
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { FitRedBlueToGreen(grey, {}, {0, 0, 5, 5}); }), "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel

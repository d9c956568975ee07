#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "processing/painting/ColorSelection.h"

namespace pixtrel {
namespace {

// One row of five pixels against grey (100, 100, 100): itself, a near colour (+10, 0, -5), a
// farther one (+10, +10, 0), a darker grey and a saturated red. Expected masks by hand: RGB
// sums 0, 15, 20, 90; RGB squared 0, 125, 200; greys share chrominance (128, 128), hue 0 and
// saturation 0 whatever their level.
TEST(ColorSelection, EachMethodMeasuresItsOwnDistance) {
  TLinearBitmap image(5, 1, TPixelFormat::Bgr24);
  const TColor pixels[] = {MakeColor(100, 100, 100), MakeColor(110, 100, 95), MakeColor(110, 110, 100),
                           MakeColor(40, 40, 40), MakeColor(220, 10, 10)};
  for (int32_t x = 0; x < 5; ++x) image.SetPixelColor(x, 0, pixels[x]);
  const struct {
    TColorDistance method;
    int32_t distance;
    std::array<uint8_t, 5> expected;
  } cases[] = {
      {TColorDistance::Rgb, 15, {255, 255, 0, 0, 0}},          {TColorDistance::Rgb, 19, {255, 255, 0, 0, 0}},
      {TColorDistance::RgbSquared, 12, {255, 255, 0, 0, 0}},  // 125 <= 144 < 200
      {TColorDistance::RgbSquared, 15, {255, 255, 255, 0, 0}}, {TColorDistance::Chrominance, 0, {255, 0, 0, 255, 0}},
      {TColorDistance::HueSaturation, 0, {255, 0, 0, 255, 0}},
  };
  for (const auto& c : cases) {
    TLinearBitmap mask;
    SelectByColor(image, MakeColor(100, 100, 100), c.method, c.distance, mask);
    ASSERT_EQ(mask.PixelFormat(), TPixelFormat::Indexed8);
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(mask.Row(0)[x], c.expected[x]) << "method " << static_cast<int>(c.method) << " x " << x;
  }
  TLinearBitmap gray(2, 2, TPixelFormat::Indexed8), mask;
  EXPECT_THROW(SelectByColor(gray, 0, TColorDistance::Rgb, 0, mask), Exception);
}

}  // namespace
}  // namespace pixtrel

#include "image/GrayConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Exceptions.h"
#include "processing/reduction/ReductionFixtures.h"

namespace pixtrel {
namespace {

using testing::ColorRow;

// The gamma-correct grey written out from its definition, without the program's tables.
uint8_t ExpectedGammaGray(double gamma, uint8_t red, uint8_t green, uint8_t blue) {
  auto toLinear = [gamma](uint8_t v) { return v == 0 ? 0.0 : double(float(255 * std::pow(v / 255.0, gamma))); };
  const double index = std::nearbyint(toLinear(red) * 76.5184 + toLinear(green) * 150.1696 + toLinear(blue) * 29.312);
  return index == 0 ? 0 : static_cast<uint8_t>(std::nearbyint(255 * std::pow(index / 65280, 1 / gamma)));
}

TEST(GrayConversion, ColorImageAtGammaOneIsThePlainWeightedMean) {
  // round((2 R + 3 G + B) / 6), halves to even: 3 / 6 -> 0, 9 / 6 -> 2, 15 / 6 -> 2.
  const struct {
    TColor color;
    uint8_t gray;
  } cases[] = {{MakeColor(255, 0, 0), 85},     {MakeColor(0, 255, 0), 128}, {MakeColor(0, 0, 255), 42},
               {MakeColor(1, 0, 1), 0},        {MakeColor(3, 1, 0), 2},     {MakeColor(6, 1, 0), 2},
               {MakeColor(255, 255, 255), 255}};
  for (const auto& c : cases) {
    TLinearBitmap image = ColorRow({c.color});
    ConvertToGray(image, 1);
    ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
    EXPECT_TRUE(image.IsGrayScale());
    EXPECT_EQ(image.Row(0)[0], c.gray) << std::hex << c.color;
  }
}

TEST(GrayConversion, GammaUsesTheLuminanceWeightsInLinearLight) {
  const TColor colors[] = {MakeColor(255, 0, 0), MakeColor(12, 200, 77), MakeColor(250, 251, 3), MakeColor(1, 2, 3)};
  for (double gamma : {2.2, 0.5})
    for (TColor color : colors) {
      TLinearBitmap image = ColorRow({color, color});
      image.ConvertTo(TPixelFormat::Bgrx32);  // 32-bit goes through 24-bit
      ConvertToGray(image, gamma);
      EXPECT_EQ(image.Row(0)[1], ExpectedGammaGray(gamma, RedOf(color), GreenOf(color), BlueOf(color)))
          << gamma << " " << std::hex << color;
    }
}

// Every one of the 2^24 colours, in rows of an odd width, against the definition with its powers
// computed once per level and per index. Gamma 2.2 comes again after 0.5, as a program would ask.
TEST(GrayConversion, GammaGrayOfEveryColourFollowsTheDefinition) {
  constexpr int32_t kWidth = 4099, kColours = 1 << 24;
  TLinearBitmap image(kWidth, (kColours + kWidth - 1) / kWidth, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t colour = (y * kWidth + x) % kColours;
      uint8_t* pixel = image.Row(y) + 3 * x;
      for (int32_t c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(colour >> (8 * c));
    }
  for (double gamma : {2.2, 0.5, 2.2}) {
    double linear[256];
    for (int32_t v = 0; v < 256; ++v) linear[v] = v == 0 ? 0.0 : double(float(255 * std::pow(v / 255.0, gamma)));
    std::vector<uint8_t> encoded(65282);
    for (size_t i = 1; i < encoded.size(); ++i)
      encoded[i] = static_cast<uint8_t>(std::min(255.0, std::nearbyint(255 * std::pow(i / 65280.0, 1 / gamma))));
    TLinearBitmap gray;
    GrayImage(image, gray, gamma);
    int32_t wrong = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint8_t* bgr = image.Row(y) + 3 * x;
        const double sum = linear[bgr[2]] * 76.5184 + linear[bgr[1]] * 150.1696 + linear[bgr[0]] * 29.312;
        const uint8_t expected = encoded[static_cast<size_t>(std::nearbyint(sum))];
        if (gray.Row(y)[x] != expected && ++wrong <= 5)
          ADD_FAILURE() << "gamma " << gamma << " pixel (" << x << ", " << y << "): " << int{gray.Row(y)[x]}
                        << " instead of " << int{expected};
      }
    EXPECT_EQ(wrong, 0) << "gamma " << gamma;
  }
}

// A palette image takes each entry's luminance grey (other weights than the 24-bit grey) and
// gets the grey ramp.
TEST(GrayConversion, PaletteEntriesTakeTheLuminanceGray) {
  TLinearBitmap image(3, 1, TPixelFormat::Indexed8);
  image.Palette()[7] = {0, 0, 255};     // pure red
  image.Palette()[9] = {255, 0, 0};     // pure blue
  image.Palette()[200] = {10, 20, 30};  // round(76.5184 x 30 + 150.1696 x 20 + 29.312 x 10) / 256
  image.Row(0)[0] = 7;
  image.Row(0)[1] = 9;
  image.Row(0)[2] = 200;
  ConvertToGray(image, 1);
  EXPECT_EQ(image.Row(0)[0], 76);
  EXPECT_EQ(image.Row(0)[1], 29);
  EXPECT_EQ(image.Row(0)[2], ExpectedGammaGray(1, 30, 20, 10));
  EXPECT_TRUE(image.IsGrayScale());
}

TEST(GrayConversion, SixteenBitGrayIsRefused) {
  TLinearBitmap image(2, 2, TPixelFormat::Gray16);
  EXPECT_THROW(ConvertToGray(image, 1), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel

#include "processing/logo/BackgroundLogo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pixtrel {
namespace {

constexpr TColor kWorkspace = MakeColor(160, 150, 140);

TColor PixelOf(const TLinearBitmap& image, int32_t x, int32_t y) {
  const uint8_t* p = image.Row(y) + 4 * x;
  return MakeColor(p[2], p[1], p[0]);
}

void SetPixel(TLinearBitmap& image, int32_t x, int32_t y, TColor color) {
  uint8_t* p = image.Row(y) + 4 * x;
  p[0] = BlueOf(color), p[1] = GreenOf(color), p[2] = RedOf(color), p[3] = 0;
}

TEST(BackgroundLogo, PlaceKeepsMarginsOrFallsBackTo16) {
  const struct {
    int32_t right, bottom, width, height, x, y;
  } cases[] = {
      {500, 400, 100, 150, 382, 234},  // room enough: 18 from the right, 16 from the bottom
      {133, 400, 100, 150, 16, 234},   // narrower than the logo plus 34
      {134, 181, 100, 150, 16, 16},    // just room horizontally (134 - 100 - 18 = 16); too low
      {500, 182, 100, 150, 382, 16},   // bottom - height = 32: 182 - 150 - 16 = 16
      {50, 50, 100, 150, 16, 16},
  };
  for (const auto& c : cases) {
    const TLogoPlace place = LogoPlace(c.right, c.bottom, c.width, c.height);
    EXPECT_EQ(place.x, c.x) << c.right << " " << c.width;
    EXPECT_EQ(place.y, c.y) << c.bottom << " " << c.height;
  }
}

// A 4 x 3 logo: its bottom-left colour keys to the workspace colour wherever it appears, a grey
// pixel is inverted first, a colour at city-block distance 300 from the key keeps 300/1500 of
// itself, and a colour 1500 away stays.
TEST(BackgroundLogo, PreparationKeysTheBackgroundAndPutsAGlowAbove) {
  const TColor key = MakeColor(10, 200, 30);
  TLinearBitmap logo(4, 3, TPixelFormat::Bgrx32);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) SetPixel(logo, x, y, key);
  SetPixel(logo, 1, 0, MakeColor(100, 100, 100));  // grey: becomes 155, 155, 155
  SetPixel(logo, 2, 0, MakeColor(110, 200, 230));  // 300 from the key
  SetPixel(logo, 3, 0, MakeColor(255, 0, 255));    // 245 + 200 + 225 = 670 from the key
  SetPixel(logo, 0, 1, MakeColor(255, 0, 0));      // 245 + 200 + 30 = 475
  const TLinearBitmap original(logo);
  PrepareLogo(logo, kWorkspace);

  ASSERT_EQ(logo.Width(), 4);
  ASSERT_EQ(logo.Height(), 3 + 4 + 16);
  const int32_t top = 4 + 16;
  EXPECT_EQ(PixelOf(logo, 0, top + 2), kWorkspace);
  EXPECT_EQ(PixelOf(logo, 3, top + 1), kWorkspace);
  // round(v * d / 1500 + w * (1 - d / 1500)) per channel, d the distance to the key.
  const auto mixed = [](TColor v, int32_t d) {
    const auto channel = [d](int a, int w) { return uint8_t(std::nearbyint((a * d + w * (1500 - d)) / 1500.0)); };
    return MakeColor(channel(RedOf(v), RedOf(kWorkspace)), channel(GreenOf(v), GreenOf(kWorkspace)),
                     channel(BlueOf(v), BlueOf(kWorkspace)));
  };
  EXPECT_EQ(PixelOf(logo, 1, top), mixed(MakeColor(155, 155, 155), 145 + 45 + 125));
  EXPECT_EQ(PixelOf(logo, 2, top), mixed(MakeColor(110, 200, 230), 300));
  EXPECT_EQ(PixelOf(logo, 3, top), mixed(MakeColor(255, 0, 255), 670));
  EXPECT_EQ(PixelOf(logo, 0, top + 1), mixed(MakeColor(255, 0, 0), 475));
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(logo.Row(top)[4 * x + 3], 255) << "opaque";

  // Glow: c = 2; at (2, 2) 255 - 40 = 215; at (0, 0) 255 - 40 e^2 < 0, so the workspace red.
  EXPECT_EQ(PixelOf(logo, 2, 2), MakeColor(215, 215, 215));
  EXPECT_EQ(PixelOf(logo, 0, 0), MakeColor(160, 160, 160));
  const auto glow = uint8_t(std::nearbyint(255 - 40 * std::exp(std::sqrt(0.5))));
  EXPECT_EQ(PixelOf(logo, 2, 1), MakeColor(glow, glow, glow));
  EXPECT_EQ(PixelOf(logo, 1, 5), kWorkspace);  // between the glow and the logo
}

TEST(BackgroundLogo, FadeRunsFromTheWorkspaceColorToTheLogo) {
  TLinearBitmap logo(2, 1, TPixelFormat::Bgrx32);
  SetPixel(logo, 0, 0, MakeColor(255, 0, 100));
  SetPixel(logo, 1, 0, MakeColor(0, 255, 0));
  EXPECT_EQ(PixelOf(FadeFrame(logo, kWorkspace, 0), 0, 0), kWorkspace);
  EXPECT_EQ(PixelOf(FadeFrame(logo, kWorkspace, 255), 0, 0), MakeColor(255, 0, 100));
  EXPECT_EQ(PixelOf(FadeFrame(logo, kWorkspace, 255), 1, 0), MakeColor(0, 255, 0));
  // A fifth of the way: round(((255 - 51) w + 51 v) / 255) at step 51.
  EXPECT_EQ(PixelOf(FadeFrame(logo, kWorkspace, 51), 1, 0), MakeColor(128, 171, 112));
}

}  // namespace
}  // namespace pixtrel

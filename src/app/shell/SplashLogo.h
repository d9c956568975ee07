#pragma once
// The splash window's 101 x 101 logo, computed rather than stored: a bright blue-white star
// fading into the dark blue background.
#include <array>
#include <cstdint>
#include <vector>

namespace pixtrel {

constexpr int kSplashLogoSize = 101;

struct TLogoPixel {
  uint8_t red, green, blue;
};

// Pixel (x, y): u = (x-50)/50, v = (y-50)/50, d = round((255 - 90 e^(sqrt|u| + sqrt|v|)) * 1.6)
// clamped to 0..255; colour (d, d, d + 32), blue 255 when d >= 224. Rows top-down.
std::vector<TLogoPixel> ComputeSplashLogo();

}  // namespace pixtrel

/*
 * Computes the splash logo row by row into a flat vector of 101 × 101 colour pixels, from a
 * formula that is bright at the centre and dark toward the corners.
 */
#include "app/shell/SplashLogo.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

std::vector<TLogoPixel> ComputeSplashLogo() {
  std::vector<TLogoPixel> pixels;
  pixels.reserve(kSplashLogoSize * kSplashLogoSize);
  for (int y = 0; y < kSplashLogoSize; ++y) {
    for (int x = 0; x < kSplashLogoSize; ++x) {
      // u and v run from -1 to 1; at the centre exp(0) = 1 gives (255 - 90) × 1.6 = 264, clamped
      // to 255; at a corner exp(2) ≈ 7.39 makes the level negative, clamped to 0.
      const double u = (x - 50) / 50.0;
      const double v = (y - 50) / 50.0;
      const double level = (255.0 - 90.0 * std::exp(std::sqrt(std::fabs(u)) + std::sqrt(std::fabs(v)))) * 1.6;
      const int d = std::clamp(RoundToInt(level), 0, 255);
      const auto gray = static_cast<uint8_t>(d);
      // Adding 32 would pass 255 from d = 224 upward (224 + 32 = 256), so blue is capped there.
      const auto blue = static_cast<uint8_t>(d >= 224 ? 255 : d + 32);
      pixels.push_back({gray, gray, blue});
    }
  }
  return pixels;
}

}  // namespace pixtrel

#include "processing/color/HSI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfStepSnap = 1e-9;

// The angle of the colour from the red axis, 0..pi (the hue when green >= blue).
double HueAngle(double r, double g, double b) {
  const double numerator = ((r - g) + (r - b)) / 2;
  const double denominator = std::sqrt((r - g) * (r - g) + (r - b) * (g - b));
  // Rounding can push the quotient a hair outside [-1, 1], where arccos has no value.
  return std::acos(std::clamp(numerator / denominator, -1.0, 1.0));
}

// Hue byte of an angle in 0..2 pi. Two equal channels put the hue exactly on a half step
// (42.5, 127.5, 212.5), where the last bit of arccos would decide the rounding: those round to
// even as the exact value does. Every other byte colour lies at least 1e-4 from a half step.
uint8_t HueByte(double angle) {
  double steps = angle * 255 / kTwoPi;
  const double half = std::floor(steps) + 0.5;
  if (std::abs(steps - half) < kHalfStepSnap) steps = half;
  return ClampByte(steps);
}

}  // namespace

TColorTriple RGBToHSI(uint8_t red, uint8_t green, uint8_t blue) {
  const uint8_t intensity = ClampByte((red + green + blue) / 3.0);
  if (intensity == 0) return {0, 0, 0};
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const uint8_t saturation = ClampByte(255 - 3 / (r + g + b) * std::min({red, green, blue}));
  if (saturation == 0) return {0, saturation, intensity};
  const double theta = HueAngle(r, g, b);
  const double angle = green >= blue ? theta : kTwoPi - theta;
  return {HueByte(angle), saturation, intensity};
}

THueThird HueThirdOf(uint8_t hue) {
  // Each third of the circle: the channel at its start carries the hue, the one after it the
  // rest, the one before it 1 - s.
  THueThird third;
  int32_t start = 0;
  if (hue > 169) {
    start = 170, third.Carrier = 2, third.Low = 1;
  } else if (hue > 85) {
    start = 85, third.Carrier = 1, third.Low = 0;
  }
  const double x = (hue - start) * kTwoPi / 255;
  third.CosHue = std::cos(x);
  third.CosRest = std::cos(std::numbers::pi / 3 - x);
  return third;
}

TColorTriple HueThirdToRGB(const THueThird& third, uint8_t saturation, uint8_t intensity) {
  const double s = saturation / 255.0;
  double factor[3];
  factor[third.Carrier] = 1 + s * third.CosHue / third.CosRest;
  factor[third.Low] = 1 - s;
  factor[3 - third.Carrier - third.Low] = 3 - (factor[third.Carrier] + factor[third.Low]);
  return {ClampByte(intensity * factor[0]), ClampByte(intensity * factor[1]), ClampByte(intensity * factor[2])};
}

TColorTriple HSIToRGB(uint8_t hue, uint8_t saturation, uint8_t intensity) {
  return HueThirdToRGB(HueThirdOf(hue), saturation, intensity);
}

THSIToRGBTables::THSIToRGBTables() {
  for (size_t i = 0; i < 256; ++i) thirds_[i] = HueThirdOf(static_cast<uint8_t>(i));
}

}  // namespace pixtrel

#include "processing/color/Lab.h"

#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

constexpr double kLinearLimit = 0.008856;  // below it the cube root becomes a line
constexpr double kCubeLimit = 0.206893;    // the same limit after the cube root
constexpr double kWhiteX = 0.950456, kWhiteZ = 1.088754;

double LabF(double t) { return t > kLinearLimit ? std::cbrt(t) : 7.787 * t + 16.0 / 116; }

double InverseLabF(double t) { return t > kCubeLimit ? t * t * t : (t - 16.0 / 116) / 7.787; }

}  // namespace

TColorTriple RGBToLab(uint8_t red, uint8_t green, uint8_t blue) {
  // The divisors are 255 x the white point's X and Z, so white gives X = Y = Z = 1.
  const double x = (0.412453 * red + 0.357580 * green + 0.180423 * blue) / 242.36628;
  const double y = (0.212671 * red + 0.715160 * green + 0.072169 * blue) / 255;
  const double z = (0.019334 * red + 0.119193 * green + 0.950227 * blue) / 277.63227;
  const double fy = LabF(y);
  const double lightness = y > kLinearLimit ? 116 * fy - 16 : 903.3 * y;
  const double a = 500 * (LabF(x) - fy);
  const double b = 200 * (fy - LabF(z));
  return {ClampByte(lightness * 2.55), ClampByte(a * 1.275 + 127.5), ClampByte(b * 1.275 + 127.5)};
}

// LabToRGB in parts: what the lightness byte gives, what the a and b bytes give, and the rest,
// so that TLabToRGBTables looks the first three up and computes exactly the same bytes.
TLabLightnessParts LabLightnessParts(uint8_t lightnessByte) {
  const double lightness = lightnessByte * 100.0 / 255;
  const double root = (lightness + 16) / 116;
  const double cube = root * root * root;
  const double y = cube <= kLinearLimit ? lightness / 903.3 : cube;
  return {y, LabF(y)};
}

double LabATerm(uint8_t aByte) { return (aByte - 127.5) / 1.275 / 500; }
double LabBTerm(uint8_t bByte) { return (bByte - 127.5) / 1.275 / 200; }

TColorTriple LabPartsToRGB(const TLabLightnessParts& lightness, double aTerm, double bTerm) {
  const double y = lightness.Y;
  const double fx = aTerm + lightness.FY;
  const double fz = lightness.FY - bTerm;
  const double x = InverseLabF(fx) * kWhiteX;
  const double z = InverseLabF(fz) * kWhiteZ;
  return {ClampByte(255 * (3.240479 * x - 1.537150 * y - 0.498535 * z)),
          ClampByte(255 * (-0.969256 * x + 1.875992 * y + 0.041556 * z)),
          ClampByte(255 * (0.055648 * x - 0.204043 * y + 1.057311 * z))};
}

TColorTriple LabToRGB(uint8_t lightnessByte, uint8_t aByte, uint8_t bByte) {
  return LabPartsToRGB(LabLightnessParts(lightnessByte), LabATerm(aByte), LabBTerm(bByte));
}

TLabToRGBTables::TLabToRGBTables() {
  for (size_t i = 0; i < 256; ++i) {
    const auto byte = static_cast<uint8_t>(i);
    lightness_[i] = LabLightnessParts(byte);
    aTerms_[i] = LabATerm(byte);
    bTerms_[i] = LabBTerm(byte);
  }
}

}  // namespace pixtrel

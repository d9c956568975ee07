/*
 * Converts between byte RGB and byte-scaled L*a*b*. RGB goes linearly to XYZ scaled so that white
 * gives 1, then through LabF to L*, a* and b*, then into bytes. LabToRGB undoes the byte scaling,
 * rebuilds the f values, inverts them with InverseLabF and maps XYZ back to RGB.
 */
#include "processing/colour/Lab.h"

#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

constexpr double kLinearLimit = 0.008856;  // below it the cube root becomes a line
constexpr double kCubeLimit = 0.206893;    // the same limit after the cube root
constexpr double kWhiteX = 0.950456, kWhiteZ = 1.088754;

// The line meets the cube root at the limit: 7.787 x 0.008856 + 16/116 and the cube root of
// 0.008856 are both about 0.2069.
double LabF(double t) { return t > kLinearLimit ? std::cbrt(t) : 7.787 * t + 16.0 / 116; }

double InverseLabF(double t) { return t > kCubeLimit ? t * t * t : (t - 16.0 / 116) / 7.787; }

}  // namespace

TColorTriple RGBToLab(uint8_t red, uint8_t green, uint8_t blue) {
  // The divisors are 255 x the white point's X and Z, so white gives X = Y = Z = 1.
  const double x = (0.412453 * red + 0.357580 * green + 0.180423 * blue) / 242.36628;
  const double y = (0.212671 * red + 0.715160 * green + 0.072169 * blue) / 255;
  const double z = (0.019334 * red + 0.119193 * green + 0.950227 * blue) / 277.63227;
  const double fy = LabF(y);
  // Both branches give about 8 at y = 0.008856, so lightness is continuous.
  const double lightness = y > kLinearLimit ? 116 * fy - 16 : 903.3 * y;
  const double a = 500 * (LabF(x) - fy);
  const double b = 200 * (fy - LabF(z));
  // a* and b* of 0 land on 127.5, and plus or minus 100 maps to 255 or 0.
  return {ClampByte(lightness * 2.55), ClampByte(a * 1.275 + 127.5), ClampByte(b * 1.275 + 127.5)};
}

TColorTriple LabToRGB(uint8_t lightnessByte, uint8_t aByte, uint8_t bByte) {
  const double lightness = lightnessByte * 100.0 / 255;
  const double root = (lightness + 16) / 116;
  const double cube = root * root * root;
  const double y = cube <= kLinearLimit ? lightness / 903.3 : cube;
  // Recomputing fy from y keeps it equal to the forward LabF in both branches.
  const double fy = LabF(y);
  // Undoes the byte scaling, (aByte - 127.5) / 1.275 = a*, then turns a* back into f(x).
  const double fx = (aByte - 127.5) / 1.275 / 500 + fy;
  const double fz = fy - (bByte - 127.5) / 1.275 / 200;
  const double x = InverseLabF(fx) * kWhiteX;
  const double z = InverseLabF(fz) * kWhiteZ;
  return {ClampByte(255 * (3.240479 * x - 1.537150 * y - 0.498535 * z)),
          ClampByte(255 * (-0.969256 * x + 1.875992 * y + 0.041556 * z)),
          ClampByte(255 * (0.055648 * x - 0.204043 * y + 1.057311 * z))};
}

}  // namespace pixtrel

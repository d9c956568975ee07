/*
 * Scalar helpers for one complex element; map conversions select among them through ComplexPart.
 */
#include "maps/Complex.h"

#include <cmath>
#include <numbers>

namespace pixtrel {

double Amplitude(TComplex value) {
  const long double re = value.re;
  const long double im = value.im;
  return static_cast<double>(std::sqrt(re * re + im * im));
}

double Phase(TComplex value) {
  const double re = value.re;
  const double im = value.im;
  // -0.0 also compares equal here.
  if (re == 0.0) return im >= 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  if (re > 0.0) return std::atan(im / re);
  // Second quadrant: -1 + 1i gives pi - atan(1) = 3pi/4.
  if (im >= 0.0) return std::numbers::pi - std::atan(-im / re);
  // Third quadrant: -1 - 1i gives atan(1) - pi = -3pi/4.
  return std::atan(im / re) - std::numbers::pi;
}

double ComplexPart(TComplex value, int32_t part) {
  switch (part) {
    case kPartImaginary: return value.im;
    case kPartAmplitude: return Amplitude(value);
    case kPartPhase: return Phase(value);
    default: return value.re;
  }
}

}  // namespace pixtrel

#pragma once
// A complex element of the maps and transforms: real part then imaginary part, both doubles
// (16 bytes, the layout the map files and the transforms rely on).
#include <cstdint>

namespace pixtrel {

struct TComplex {
  double re;
  double im;
};
static_assert(sizeof(TComplex) == 16, "complex elements are two packed doubles");

// Which part of a complex element a conversion takes.
enum TComplexPart : int32_t {
  kPartReal = 0,
  kPartImaginary = 1,
  kPartAmplitude = 2,
  kPartPhase = 3,
};

// sqrt(re^2 + im^2), summed in extended precision (no overflow for any finite input) and rounded
// to double once.
double Amplitude(TComplex value);

// Angle in (-pi, pi] from im / re. The imaginary axis is decided by the sign test im >= 0, so
// 0 + 0i gives +pi/2 and -1 - 0i gives +pi (a negative zero counts as non-negative).
double Phase(TComplex value);

// The chosen part of Value (any other Part gives the real part).
double ComplexPart(TComplex value, int32_t part);

}  // namespace pixtrel

#pragma once
// CIE L*a*b* (D65 white, sRGB primaries, no gamma) on bytes: L* x 2.55, a* and b* x 1.275 + 127.5.
#include <array>
#include <cstdint>

#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// (red, green, blue) -> (L, a, b) bytes; white gives (255, 128, 128).
TColorTriple RGBToLab(uint8_t red, uint8_t green, uint8_t blue);
// (L, a, b) bytes -> (red, green, blue), each clamped to 0..255.
TColorTriple LabToRGB(uint8_t lightness, uint8_t a, uint8_t b);

// The parts of LabToRGB that depend on one input byte: Y and f(Y) of the lightness byte, and
// the a and b bytes' terms; LabPartsToRGB finishes the conversion from them.
struct TLabLightnessParts {
  double Y = 0;
  double FY = 0;
};
TLabLightnessParts LabLightnessParts(uint8_t lightnessByte);
double LabATerm(uint8_t aByte);
double LabBTerm(uint8_t bByte);
TColorTriple LabPartsToRGB(const TLabLightnessParts& lightness, double aTerm, double bTerm);

// LabToRGB for whole images: the one-byte parts looked up, so no cube root is taken per pixel.
// The bytes are LabToRGB's.
class TLabToRGBTables {
public:
  TLabToRGBTables();
  TColorTriple Apply(uint8_t lightness, uint8_t a, uint8_t b) const {
    return LabPartsToRGB(lightness_[lightness], aTerms_[a], bTerms_[b]);
  }

private:
  std::array<TLabLightnessParts, 256> lightness_;
  std::array<double, 256> aTerms_, bTerms_;
};

}  // namespace pixtrel

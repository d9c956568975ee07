#pragma once
// CIE L*a*b* (D65 white, sRGB primaries, no gamma) on bytes: L* x 2.55, a* and b* x 1.275 + 127.5.
#include <cstdint>

#include "processing/colour/ColorMatrix.h"

namespace pixtrel {

// (red, green, blue) -> (L, a, b) bytes; white gives (255, 128, 128).
TColorTriple RGBToLab(uint8_t red, uint8_t green, uint8_t blue);
// (L, a, b) bytes -> (red, green, blue), each clamped to 0..255.
TColorTriple LabToRGB(uint8_t lightness, uint8_t a, uint8_t b);

}  // namespace pixtrel

#pragma once
// Hue, saturation and intensity as bytes; hue 0..255 covers the full circle.
#include <cstdint>

#include "processing/colour/ColorMatrix.h"

namespace pixtrel {

// (red, green, blue) -> (hue, saturation, intensity). Grey and black pixels have hue and
// saturation 0.
TColorTriple RGBToHSI(uint8_t red, uint8_t green, uint8_t blue);
// (hue, saturation, intensity) -> (red, green, blue), each clamped to 0..255.
TColorTriple HSIToRGB(uint8_t hue, uint8_t saturation, uint8_t intensity);

}  // namespace pixtrel

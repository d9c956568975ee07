#pragma once
// Hue, saturation and intensity as bytes; hue 0..255 covers the full circle.
#include <array>
#include <cstdint>

#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// (red, green, blue) -> (hue, saturation, intensity). Grey and black pixels have hue and
// saturation 0.
TColorTriple RGBToHSI(uint8_t red, uint8_t green, uint8_t blue);
// (hue, saturation, intensity) -> (red, green, blue), each clamped to 0..255.
TColorTriple HSIToRGB(uint8_t hue, uint8_t saturation, uint8_t intensity);

// What HSIToRGB takes from the hue byte alone: which channel carries the hue within its third
// of the circle, which one is low, and the two cosines of the hue factor
// 1 + s cos(x) / cos(pi/3 - x). HueThirdToRGB finishes the conversion.
struct THueThird {
  int32_t Carrier = 0;  // channel indices into (red, green, blue)
  int32_t Low = 2;
  double CosHue = 1;
  double CosRest = 0.5;
};
THueThird HueThirdOf(uint8_t hue);
TColorTriple HueThirdToRGB(const THueThird& third, uint8_t saturation, uint8_t intensity);

// HSIToRGB for whole images: the hue's part looked up, so no cosine is taken per pixel. The
// bytes are HSIToRGB's.
class THSIToRGBTables {
public:
  THSIToRGBTables();
  TColorTriple Apply(uint8_t hue, uint8_t saturation, uint8_t intensity) const {
    return HueThirdToRGB(thirds_[hue], saturation, intensity);
  }

private:
  std::array<THueThird, 256> thirds_;
};

}  // namespace pixtrel

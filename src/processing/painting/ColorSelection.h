#pragma once
// Selecting the pixels of a 24-bit image near one colour, by one of five distances.
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// With D the difference between a pixel and the colour: RGB |Dr| + |Dg| + |Db|; RGB squared
// Dr^2 + Dg^2 + Db^2 (against the distance squared); Chrominance |DCb| + |DCr| with full-range
// YCbCr bytes; Hue |DH|; Hue+saturation |DH| + |DS| with HSI bytes. Hue does not wrap around.
enum class TColorDistance : uint8_t { Rgb, RgbSquared, Chrominance, Hue, HueSaturation };

// Mask (Indexed8 of the image's size, grey ramp) := 255 where the pixel of Image (Bgr24) lies
// within Distance of Color, else 0. Other image formats raise "Unsupported pixel format".
void SelectByColor(const TLinearBitmap& image, TColor color, TColorDistance method, int32_t distance,
                   TLinearBitmap& mask);

}  // namespace pixtrel

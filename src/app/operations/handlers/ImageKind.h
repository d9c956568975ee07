#pragma once
// The image kind of an image window, recomputed from its bitmap after conversions:
// 1 = 8-bit grey (Indexed8 with the grey ramp), 2 = 8-bit palette colour, 3 = 24-bit colour.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

inline constexpr uint8_t kKindGrayImage = 1;
inline constexpr uint8_t kKindPaletteImage = 2;
inline constexpr uint8_t kKindColorImage = 3;
inline constexpr uint8_t kKindMapWindow = 4;

// Bgr24 -> 3; Indexed8 -> 1 when its palette is the grey ramp, else 2; other formats -> 0.
uint8_t ImageKindOf(const TLinearBitmap& bitmap);

}  // namespace pixtrel

#pragma once
// Red-eye removal: inside the ellipse inscribed in a rectangle, strongly red pixels get the mean
// of their green and blue as red.
#include <cstdint>

#include "image/PixelRect.h"

namespace pixtrel {

class TLinearBitmap;

// The red-eye threshold of the program's settings.
inline constexpr int32_t kDefaultRedEyeThreshold = 24;

// Bgr24 only (other formats are left alone). Over the ellipse inscribed in rect, a pixel whose
// red exceeds both threshold * green / 16 and threshold * blue / 16 gets red := (green + blue)
// shr 1. The ellipse is that of the whole rectangle; only its pixels inside the image change. A
// one-row rectangle treats its whole row as the ellipse.
void RedEyeRemoval(TLinearBitmap& bitmap, TPixelRect rect, int32_t threshold);

}  // namespace pixtrel

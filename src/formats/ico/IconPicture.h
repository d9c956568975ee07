#pragma once
// Turning one icon image into a picture: AssignIconImage builds a TLinearBitmap from it,
// DrawIconImage paints its visible pixels over an existing picture.
#include <cstdint>

#include "formats/ico/IconImage.h"
#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;

// Magenta: the colour that stands for transparent pixels unless the user picks another.
inline constexpr TColor kIconTransparentDefault = 0xFF00FF;
// "No colour given": AssignIconImage then uses kIconTransparentDefault.
inline constexpr TColor kNoTransparentColor = 0xFFFFFFFF;

// Dest becomes the picture of Image, with TransparentColor where the mask says transparent:
//  - 24 and 32 bits: Bgr24 and Bgrx32 (alpha kept in the fourth byte);
//  - 1 to 8 bits: Indexed8 with the image's palette when it holds TransparentColor; 1 and 4
//    bits lacking it: Indexed8 with the image's entries, black after them and entry 255 =
//    TransparentColor; 8 bits lacking it: Bgr24.
void AssignIconImage(const TIconImage& image, TLinearBitmap& dest, TColor transparentColor);

// Paints the pixels of Image whose mask bit is 0 at (X, Y) onto a Bgr24 or Bgrx32 canvas
// (clipped to it); 32-bit pixels are mixed with what is there by their alpha. Other canvas
// formats raise ELinearBitmap "Unsupported pixel format".
void DrawIconImage(const TIconImage& image, int32_t x, int32_t y, TLinearBitmap& canvas);

}  // namespace pixtrel

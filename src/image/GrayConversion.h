#pragma once
// Grey conversion of colour and palette images into 8-bit images with the grey ramp palette.
#include <cstdint>

#include "image/GammaTable.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Gamma-correct grey of one colour: the luminance weights (times 256) applied to the linear
// values, encoded back through the table.
uint8_t GammaCorrectGray(const TGammaTable& table, uint8_t red, uint8_t green, uint8_t blue);

// round((2 R + 3 G + B) / 6), halves to even: the plain grey of a 24-bit pixel.
uint8_t PlainGrayLevel(uint8_t red, uint8_t green, uint8_t blue);

// Dest becomes an Indexed8 grey image of Source (Bgr24): at Gamma 1 the plain grey, else the
// gamma-correct grey. Rows run in parallel. Other formats raise ELinearBitmap
// "Unsupported pixel format".
void GrayImage(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

// Converts Bitmap to an 8-bit grey image in place. Bgrx32 goes through Bgr24 first; an
// Indexed8 image takes the gamma-correct grey of each palette entry and gets the grey ramp.
// Other formats raise ELinearBitmap "Unsupported pixel format".
void ConvertToGray(TLinearBitmap& bitmap, double gamma);

}  // namespace pixtrel

#pragma once
// Every pixel of a 24-bit image through a colour model, in place or into another image.
#include "image/LinearBitmap.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// Pixel (red, green, blue) becomes the model's (plane 0, plane 1, plane 2) in the red, green and
// blue bytes. Dest null: in place; else Dest becomes a Bgr24 image of Image's size. Image must be
// Bgr24, else ELinearBitmap "Unsupported pixel format".
void TransformPixels(TLinearBitmap& image, const TColorMatrix& matrix, TLinearBitmap* dest = nullptr);
void TransformPixelsWithFunction(TLinearBitmap& image, TPixelFunction function, TLinearBitmap* dest = nullptr);

}  // namespace pixtrel

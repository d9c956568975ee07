#pragma once
// Exact turns and mirror images of a bitmap: no resampling, every pixel moves whole. All pixel
// formats are handled (palette, grey, 16-bit grey, 24- and 32-bit colour); a palette stays with
// the image. An empty bitmap is left as it is.
#include "image/LinearBitmap.h"

namespace pixtrel {

// Reverses the pixel order of every row (left-right mirror image).
void MirrorBitmap(TLinearBitmap& bitmap);
// Reverses the row order (top-bottom).
void FlipBitmap(TLinearBitmap& bitmap);
// Half turn: flip and mirror in one pass.
void Rotate180(TLinearBitmap& bitmap);
// Quarter turn counter-clockwise as seen on the screen; width and height swap.
void RotateLeft90(TLinearBitmap& bitmap);
// Quarter turn clockwise; width and height swap.
void RotateRight90(TLinearBitmap& bitmap);

}  // namespace pixtrel

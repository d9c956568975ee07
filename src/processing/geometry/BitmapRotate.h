#pragma once
// Rotation by any angle. Angles are in radians; a positive angle turns the picture
// counter-clockwise as seen on the screen (rows run downwards).
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Turns the bitmap by Angle about its centre. Angles within 1e-4 of a quarter turn take the
// exact turns (no resampling; any pixel format). Otherwise the bitmap grows to hold the turned
// corners, uncovered pixels get Background, and the samples are: nearest neighbour for a
// palette image that is not grey, gamma-correct bilinear for Gamma != 1, fixed-point bilinear
// for Gamma = 1 (a colour palette gets the background as its nearest entry). Resampling raises ELinearBitmap
// "Unsupported pixel format" for 16- and 32-bit images; a non-finite angle or gamma raises EInvalidOp. The bitmap is
// unchanged on failure.
void RotateBitmap(TLinearBitmap& bitmap, TColor background, double gamma, double angle);

// The same one pixel at a time: the reference the vector rows are held to.
void RotateBitmapScalar(TLinearBitmap& bitmap, TColor background, double gamma, double angle);

// Angle mapped into [0, 2 pi) with fmod (exact for any finite angle, however large).
double NormalisedAngle(double angle);

// The size of the rotated image: the largest |round(2x')| and |round(2y')| of the corners
// turned about the centre.
struct TRotatedSize {
  int32_t width;
  int32_t height;
};
TRotatedSize RotatedSize(int32_t width, int32_t height, double angle);

}  // namespace pixtrel

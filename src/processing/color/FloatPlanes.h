#pragma once
// Colour planes as float maps: a 24-bit image split through a colour model into three maps of
// doubles or singles without rounding, merged back to bytes, or converted between models.
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/FloatMap32.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// One single-precision map per colour channel (one map for a grey image).
using TFloatPlanes32 = std::vector<TFloatMap32>;

// Plane k (x, y) := row k of Matrix applied to the red, green and blue of pixel (x, y) of a
// Bgr24 image (else ELinearBitmap "Unsupported pixel format"); the planes take the image's size.
void PlanesFromImage(const TLinearBitmap& image, TFloatMap& p1, TFloatMap& p2, const TColorMatrix& matrix,
                     TFloatMap& p3);
void PlanesFromImage(const TLinearBitmap& image, TFloatMap32& p1, TFloatMap32& p2, const TColorMatrix& matrix,
                     TFloatMap32& p3);

// Image := Bgr24 of the planes' size, red, green and blue from Matrix applied to the three plane
// values, rounded (halves to even) and clamped. Planes of different sizes raise ELinearBitmap
// "Invalid bitmap size".
void ImageFromPlanes(const TFloatMap& p1, const TFloatMap& p2, const TFloatMap& p3, const TColorMatrix& matrix,
                     TLinearBitmap& image);
void ImageFromPlanes(const TFloatMap32& p1, const TFloatMap32& p2, const TFloatMap32& p3, const TColorMatrix& matrix,
                     TLinearBitmap& image);

// Out k := row k of Matrix applied to the three input values, unrounded. Outputs may be the
// inputs themselves (each pixel is read before it is written); they take the inputs' size.
void PlanesToPlanes(const TFloatMap32& in1, const TFloatMap32& in2, const TFloatMap32& in3, const TColorMatrix& matrix,
                    TFloatMap32& out1, TFloatMap32& out2, TFloatMap32& out3);

}  // namespace pixtrel

#pragma once
// Splitting a 24-bit (Bgr24) image into three 8-bit planes through a colour model and merging
// three planes back. Planes are Indexed8 bitmaps with the grey ramp, in the order of the
// model's rows (red, green, blue for RGB).
#include <array>

#include "image/LinearBitmap.h"
#include "processing/colour/ColorMatrix.h"

namespace pixtrel {

// Three planes of one image, owned together.
using TPlaneTriple = std::array<TLinearBitmap, 3>;

// Byte planes red, green, blue.
void SplitRGB(const TLinearBitmap& image, TLinearBitmap& red, TLinearBitmap& green, TLinearBitmap& blue);
// The reverse: Image becomes Bgr24 of the planes' size.
void MergeRGB(const TLinearBitmap& red, const TLinearBitmap& green, const TLinearBitmap& blue, TLinearBitmap& image);

// A new triple filled by SplitRGB or by SplitWithMatrix.
TPlaneTriple SplitPlanes(const TLinearBitmap& image);
TPlaneTriple SplitPlanesWithMatrix(const TLinearBitmap& image, const TColorMatrix& matrix);

// Per pixel matrix -> bytes, rows in parallel.
void SplitWithMatrix(const TLinearBitmap& image, TLinearBitmap& p1, TLinearBitmap& p2, const TColorMatrix& matrix,
                     TLinearBitmap& p3);
// Per pixel matrix (usually an inverse) -> Bgr24, rows in parallel.
void MergeWithMatrix(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3,
                     const TColorMatrix& matrix, TLinearBitmap& image);

// The same with a non-linear pixel function (RGBToHSI / HSIToRGB, RGBToLab / LabToRGB), rows in
// parallel.
void SplitWithFunction(const TLinearBitmap& image, TLinearBitmap& p1, TLinearBitmap& p2, TPixelFunction function,
                       TLinearBitmap& p3);
void MergeWithFunction(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3,
                       TPixelFunction function, TLinearBitmap& image);

// Raises ELinearBitmap "Unsupported pixel format" unless Image is Bgr24.
void RequireBgr24(const TLinearBitmap& image);

}  // namespace pixtrel

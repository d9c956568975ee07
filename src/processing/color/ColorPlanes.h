#pragma once
// Splitting a 24-bit (Bgr24) image into three 8-bit planes through a colour model and merging
// three planes back. Planes are Indexed8 bitmaps with the grey ramp, in the order of the
// model's rows (red, green, blue for RGB).
#include <array>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/color/ColorMatrix.h"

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
// Three planes make one image only when they are all 8-bit ("Unsupported pixel format") and of
// one size ("Invalid bitmap size").
void RequireMatchingPlanes(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3);

// The merge loop behind the Merge functions, for callers with their own pixel rule: Image
// becomes Bgr24 of the planes' size, each pixel Pixel(p1, p2, p3) -> (red, green, blue), rows
// in parallel.
template <typename PlanesToPixel>
void MergePlanesWith(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3, TLinearBitmap& image,
                     PlanesToPixel pixel) {
  RequireMatchingPlanes(p1, p2, p3);
  image.Allocate(p1.Width(), p1.Height(), TPixelFormat::Bgr24);
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    const uint8_t* in1 = p1.Row(y);
    const uint8_t* in2 = p2.Row(y);
    const uint8_t* in3 = p3.Row(y);
    uint8_t* target = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, target += 3) {
      const TColorTriple rgb = pixel(in1[x], in2[x], in3[x]);
      target[2] = rgb[0];  // Bgr24: blue first
      target[1] = rgb[1];
      target[0] = rgb[2];
    }
  });
}

}  // namespace pixtrel

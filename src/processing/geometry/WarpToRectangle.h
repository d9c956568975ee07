#pragma once
// Perspective correction: the quadrilateral the user marks on the image is mapped onto an upright
// rectangle by a projective transform.
#include <array>

#include "image/LinearBitmap.h"
#include "processing/geometry/PointD.h"
#include "processing/geometry/ProjectiveTransform.h"

namespace pixtrel {

// Corners "1" to "4" in image pixels: top-left, bottom-left, bottom-right, top-right of the shape.
using TWarpCorners = std::array<TPointD, 4>;

// Raises "The four corners must be distinct and form a convex shape without crossing edges" when
// two corners coincide, three lie on a line, the edges 1-2-3-4 cross or the shape is not convex
// (no projective map takes such a shape onto a rectangle), or a corner is not a finite number.
void CheckWarpCorners(const TWarpCorners& corners);

// The rectangle's width (the mean of the edges 4-1 and 2-3) and height (of 1-2 and 3-4).
TPointD WarpRectangleSize(const TWarpCorners& corners);

// The rectangle's corners (0, 0), (0, h), (w, h), (w, 0) for the size above.
TWarpCorners WarpRectangle(const TWarpCorners& corners);

// The matrix that takes Corners to Targets, fitted by pattern search from the identity (until
// the summed squared distance is 0.1 or less); its translations are searched in units of the
// image's Width and Height.
TProjectiveMatrix FitWarpMatrix(const TWarpCorners& corners, const TWarpCorners& targets, int32_t width,
                                int32_t height);

// Checks corners and targets, fits the matrix and transforms Image by it (black background; with
// AutoCrop the outermost corner on each side is left out of the result's box). Image is
// unchanged when anything raises.
void WarpImage(TLinearBitmap& image, const TWarpCorners& corners, const TWarpCorners& targets, bool autoCrop);

}  // namespace pixtrel

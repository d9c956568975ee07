#pragma once
// Filling polygons on a Bgr24 picture, one pixel row at a time: the shapes of vector metafiles
// (polygons, rectangles, ellipses and thick lines) all end up here.
#include <vector>

#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;
class TDrawingBudget;

// A point in picture pixels: pixel (x, y) covers [x, x + 1) x [y, y + 1), its centre is at
// (x + 0.5, y + 0.5).
struct TPointF {
  double x = 0;
  double y = 0;
};

// A closed outline; the last point joins the first.
using TContour = std::vector<TPointF>;

// Which pixels count as inside where contours overlap or cross themselves.
enum class TFillRule {
  EvenOdd,  // inside where a ray crosses the outlines an odd number of times
  NonZero,  // inside where the outlines wind around the pixel at all
};

// Paints Color on every pixel of Picture (Bgr24) whose centre lies inside Contours, taken
// together under Rule; the left edge of a span counts as inside, the right edge does not.
// Everything outside the picture is clipped. The edges looked at on each row and the pixels
// painted are spent from Budget. Points that are not finite are ignored with their contour.
void FillContours(const std::vector<TContour>& contours, TFillRule rule, TColor color, TLinearBitmap& picture,
                  TDrawingBudget& budget);

}  // namespace pixtrel

#pragma once
// Filling polygons on a Bgr24 picture, one pixel row at a time: the shapes of vector metafiles
// (polygons, rectangles, ellipses and thick lines) all end up here.
#include <vector>

#include "formats/metafile/ClipRegion.h"
#include "image/Color.h"

namespace pixtrel {

class TPaintTarget;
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

// Paints Color on every pixel of Target whose centre lies inside Contours, taken together
// under Rule; the left edge of a span counts as inside, the right edge does not. Everything
// outside the picture is clipped. The edges looked at on each row and the pixels painted are
// spent from Budget. Points that are not finite are ignored with their contour.
void FillContours(const std::vector<TContour>& contours, TFillRule rule, TColor color, TPaintTarget& target,
                  TDrawingBudget& budget);

// The same pixels as a region of a Width x Height picture. A region costs its edges and rows,
// not its pixels: clipping to the whole picture is no dearer than to a strip of it.
TClipRegion RegionOfContours(const std::vector<TContour>& contours, TFillRule rule, int32_t width, int32_t height,
                             TDrawingBudget& budget);

}  // namespace pixtrel

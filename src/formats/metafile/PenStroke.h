#pragma once
// Shapes that are not polygons yet, turned into polygons for the scan-line fill: ellipses and
// the outlines a pen draws.
#include <vector>

#include "formats/metafile/ScanlineFill.h"

namespace pixtrel {

// The ellipse that fits the box Left ... Right, Top ... Bottom, as a polygon fine enough that
// no point of it strays half a pixel from the true curve.
TContour EllipseContour(double left, double top, double right, double bottom);

// Draws the line through Points (joined back to the first one when Closed) with a pen of
// HalfWidth on each side: every segment becomes a rectangle and every joint of a pen wider
// than a pixel a disc, and their union is painted once in Color, so that a raster operation
// such as exclusive or meets each pixel of the line once.
void StrokePath(const std::vector<TPointF>& points, bool closed, double halfWidth, TColor color, TPaintTarget& target,
                TDrawingBudget& budget);

}  // namespace pixtrel

#pragma once
// Curves of metafile drawing turned into figures of logical points: Bézier curves, arcs of the
// ellipse in a box (with the pies they close), rounded rectangles and arcs of a circle given by
// angles. Coordinates are logical units with y pointing down, as a picture shows them.
#include <cstddef>

#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

// How finely a curve becomes straight lines: no line strays more than Tolerance (logical
// units) from the curve, and no curve takes more than MaxSegments lines, however far its
// points lie.
struct TFlattening {
  double tolerance = 0.25;
  size_t maxSegments = 1024;
};

// The way an arc runs from its start to its end, as seen with y pointing down.
enum class TArcDirection { CounterClockwise, Clockwise };

// A box in logical units; its edges may come in either order.
struct TLogicalBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The lines a cubic Bézier curve from P0 through controls P1, P2 to P3 needs (at least one).
size_t BezierSegments(const TLogicalPointF& p0, const TLogicalPointF& p1, const TLogicalPointF& p2,
                      const TLogicalPointF& p3, const TFlattening& flattening);

// Appends the curve from the last point of Figure through P1, P2 to P3 as Segments lines; the
// last point appended is P3 itself. Figure must not be empty.
void AppendBezier(TLogicalFigure& figure, const TLogicalPointF& p1, const TLogicalPointF& p2, const TLogicalPointF& p3,
                  size_t segments);

// The arc of the ellipse that fits Box, from where the ray from the box's centre through Start
// meets the ellipse to where the ray through End does, running in Direction. Rays in the same
// direction give the whole ellipse, ending where it began.
TLogicalFigure EllipticArc(const TLogicalBox& box, const TLogicalPointF& start, const TLogicalPointF& end,
                           TArcDirection direction, const TFlattening& flattening);

// The arc closed through the box's centre: a slice of the ellipse.
TLogicalFigure PieFigure(const TLogicalBox& box, const TLogicalPointF& start, const TLogicalPointF& end,
                         TArcDirection direction, const TFlattening& flattening);

// The box with its corners rounded by quarters of an ellipse CornerWidth x CornerHeight; a
// corner larger than the box is as large as the box. Zero corners give the four corners.
TLogicalFigure RoundRectFigure(const TLogicalBox& box, double cornerWidth, double cornerHeight,
                               const TFlattening& flattening);

// The arc of the circle around Centre from StartDegrees through SweepDegrees, counter-clockwise
// for positive angles (zero degrees points along x). Sweeps beyond a full turn go round again
// and end where the remainder ends. Angles that are not finite give no figure.
TLogicalFigure AngleArcFigure(const TLogicalPointF& centre, double radius, double startDegrees, double sweepDegrees,
                              const TFlattening& flattening);

}  // namespace pixtrel

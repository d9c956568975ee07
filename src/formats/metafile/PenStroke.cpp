#include "formats/metafile/PenStroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/PaintTarget.h"

namespace pixtrel {

namespace {

// Enough corners that the chord of each step stays within a quarter pixel of the arc, with a
// ceiling so a huge ellipse costs no more points than the picture could show. A multiple of
// four puts corners on both axes, so the polygon is as symmetric as the ellipse.
size_t CornerCount(double radius) {
  constexpr double kTolerance = 0.25;
  constexpr double kMinCorners = 8;
  constexpr double kMaxCorners = 4096;
  if (!(radius > kTolerance)) return static_cast<size_t>(kMinCorners);
  const double step = 2 * std::acos(1 - kTolerance / radius);
  const double corners = std::clamp(std::ceil(2 * std::numbers::pi / step), kMinCorners, kMaxCorners);
  return (static_cast<size_t>(corners) + 3) / 4 * 4;
}

TContour SegmentRectangle(TPointF a, TPointF b, double halfWidth) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // A segment of no length still leaves a dot of the pen's width.
  const double dx = length > 0 ? (b.x - a.x) / length : 1;
  const double dy = length > 0 ? (b.y - a.y) / length : 0;
  const double nx = -dy * halfWidth;
  const double ny = dx * halfWidth;
  if (length == 0) {
    a.x -= halfWidth, b.x += halfWidth;
  } else {
    // Half a pixel back along the line: whichever way it runs, the pixel it starts on is drawn
    // and the one it ends on is left to the next segment.
    a.x -= dx / 2, a.y -= dy / 2, b.x -= dx / 2, b.y -= dy / 2;
  }
  // Turning the same way as the discs of EllipseContour, so that their union fills as one.
  return {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
}

// Whether the segment from A to B, widened by Margin, may reach into the picture.
bool MayTouch(TPointF a, TPointF b, double margin, const TPaintTarget& picture) {
  const bool missesX = std::max(a.x, b.x) < -margin || std::min(a.x, b.x) > picture.Width() + margin;
  const bool missesY = std::max(a.y, b.y) < -margin || std::min(a.y, b.y) > picture.Height() + margin;
  return !missesX && !missesY;
}

}  // namespace

TContour EllipseContour(double left, double top, double right, double bottom) {
  const double cx = (left + right) / 2;
  const double cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2;
  const double ry = std::abs(bottom - top) / 2;
  const size_t corners = CornerCount(std::max(rx, ry));
  TContour contour(corners);
  for (size_t i = 0; i < corners; ++i) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(corners);
    contour[i] = {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
  }
  return contour;
}

void StrokePath(const std::vector<TPointF>& points, bool closed, double halfWidth, TColor color, TPaintTarget& target,
                TDrawingBudget& budget) {
  if (points.empty()) return;
  const size_t segments = closed ? points.size() : points.size() - 1;
  const bool roundJoints = halfWidth > 1;
  std::vector<TContour> pieces;
  if (points.size() == 1) pieces.push_back(SegmentRectangle(points[0], points[0], halfWidth));
  const auto disc = [&](TPointF centre) {
    pieces.push_back(
        EllipseContour(centre.x - halfWidth, centre.y - halfWidth, centre.x + halfWidth, centre.y + halfWidth));
  };
  // Wide pens end and turn in round caps; an open line needs one at its start too.
  if (roundJoints && !closed && points.size() > 1) disc(points[0]);
  // Every segment costs a little even where it misses the picture; only those that may touch
  // it are turned into polygons.
  budget.Spend(static_cast<int64_t>(segments));
  for (size_t i = 0; i < segments && points.size() > 1; ++i) {
    const TPointF a = points[i];
    const TPointF b = points[(i + 1) % points.size()];
    if (!MayTouch(a, b, halfWidth + 1, target)) continue;
    pieces.push_back(SegmentRectangle(a, b, halfWidth));
    if (roundJoints) disc(b);
  }
  FillContours(pieces, TFillRule::NonZero, color, target, budget);
}

}  // namespace pixtrel

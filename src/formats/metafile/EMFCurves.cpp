#include "formats/metafile/EMFCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pixtrel {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kQuarterTurn = std::numbers::pi / 2;

// Lines enough for an arc of Sweep radians on a curve of Radius: each line's chord stays within
// the tolerance of the arc. At least one line per quarter turn keeps a tiny ellipse round-ish.
size_t ArcSegments(double radius, double sweep, const TFlattening& flattening) {
  const double maxSegments = static_cast<double>(std::max<size_t>(flattening.maxSegments, 1));
  const double fewest = std::min(std::ceil(sweep / kQuarterTurn), maxSegments);
  double wanted = fewest;
  if (radius > flattening.tolerance) wanted = std::ceil(sweep / (2 * std::acos(1 - flattening.tolerance / radius)));
  // Not-a-number (a tolerance of zero on a huge radius) takes the most lines allowed.
  if (!(wanted <= maxSegments)) wanted = maxSegments;
  return static_cast<size_t>(std::max({wanted, fewest, 1.0}));
}

struct TEllipse {
  double cx, cy, rx, ry;

  TLogicalPointF At(double angle) const { return {cx + rx * std::cos(angle), cy + ry * std::sin(angle)}; }
  // The angle at which the ray from the centre through P meets the ellipse.
  double AngleOf(const TLogicalPointF& p) const { return std::atan2((p.y - cy) * rx, (p.x - cx) * ry); }
};

TEllipse EllipseIn(const TLogicalBox& box) {
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2, std::abs(box.right - box.left) / 2,
          std::abs(box.bottom - box.top) / 2};
}

// Appends the points of the ellipse from angle From through Sweep radians; the first is
// appended too.
void AppendArc(TLogicalFigure& figure, const TEllipse& ellipse, double from, double sweep,
               const TFlattening& flattening) {
  const size_t segments = ArcSegments(std::max(ellipse.rx, ellipse.ry), std::abs(sweep), flattening);
  for (size_t i = 0; i <= segments; ++i)
    figure.push_back(ellipse.At(from + sweep * static_cast<double>(i) / static_cast<double>(segments)));
}

bool SamePoint(const TLogicalPointF& a, const TLogicalPointF& b) { return a.x == b.x && a.y == b.y; }

// Adds P unless the figure already ends there.
void AppendDistinct(TLogicalFigure& figure, const TLogicalPointF& p) {
  if (figure.empty() || !SamePoint(figure.back(), p)) figure.push_back(p);
}

}  // namespace

// Uniform steps of 1/n along a cubic stray at most max|B''| / (8 n²) from it, and |B''| is at
// most six times the larger second difference of the points.
size_t BezierSegments(const TLogicalPointF& p0, const TLogicalPointF& p1, const TLogicalPointF& p2,
                      const TLogicalPointF& p3, const TFlattening& flattening) {
  const TLogicalPointF first{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
  const TLogicalPointF second{p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y};
  const double bend = std::max(std::hypot(first.x, first.y), std::hypot(second.x, second.y));
  const double wanted = std::ceil(std::sqrt(0.75 * bend / flattening.tolerance));
  const double maxSegments = static_cast<double>(std::max<size_t>(flattening.maxSegments, 1));
  if (!(wanted <= maxSegments)) return static_cast<size_t>(maxSegments);
  return static_cast<size_t>(std::max(wanted, 1.0));
}

void AppendBezier(TLogicalFigure& figure, const TLogicalPointF& p1, const TLogicalPointF& p2, const TLogicalPointF& p3,
                  size_t segments) {
  const TLogicalPointF p0 = figure.back();
  for (size_t i = 1; i < segments; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(segments);
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    figure.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  figure.push_back(p3);
}

// Seen with y down, counter-clockwise is the way of falling angles.
TLogicalFigure EllipticArc(const TLogicalBox& box, const TLogicalPointF& start, const TLogicalPointF& end,
                           TArcDirection direction, const TFlattening& flattening) {
  const TEllipse ellipse = EllipseIn(box);
  const double from = ellipse.AngleOf(start);
  const double to = ellipse.AngleOf(end);
  const double turn = direction == TArcDirection::Clockwise ? to - from : from - to;
  double sweep = std::fmod(turn, kFullTurn);
  if (sweep <= 0) sweep += kFullTurn;
  TLogicalFigure arc;
  AppendArc(arc, ellipse, from, direction == TArcDirection::Clockwise ? sweep : -sweep, flattening);
  return arc;
}

TLogicalFigure PieFigure(const TLogicalBox& box, const TLogicalPointF& start, const TLogicalPointF& end,
                         TArcDirection direction, const TFlattening& flattening) {
  const TEllipse ellipse = EllipseIn(box);
  TLogicalFigure pie{{ellipse.cx, ellipse.cy}};
  const TLogicalFigure arc = EllipticArc(box, start, end, direction, flattening);
  pie.insert(pie.end(), arc.begin(), arc.end());
  return pie;
}

// Clockwise as seen with y down, from the top-left corner: each corner is a quarter of the
// corner ellipse around a centre inset by its radii.
TLogicalFigure RoundRectFigure(const TLogicalBox& box, double cornerWidth, double cornerHeight,
                               const TFlattening& flattening) {
  const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
  const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
  const double rx = std::min(std::abs(cornerWidth), right - left) / 2;
  const double ry = std::min(std::abs(cornerHeight), bottom - top) / 2;
  const TFlattening perCorner{flattening.tolerance, std::max<size_t>(flattening.maxSegments / 4, 1)};
  struct TCorner {
    double x, y, cx, cy, from;
  };
  const TCorner corners[] = {{left, top, left + rx, top + ry, std::numbers::pi},
                             {right, top, right - rx, top + ry, -kQuarterTurn},
                             {right, bottom, right - rx, bottom - ry, 0},
                             {left, bottom, left + rx, bottom - ry, kQuarterTurn}};
  TLogicalFigure figure;
  for (const TCorner& corner : corners) {
    if (!(rx > 0 && ry > 0)) {
      AppendDistinct(figure, {corner.x, corner.y});
      continue;
    }
    TLogicalFigure quarter;
    AppendArc(quarter, {corner.cx, corner.cy, rx, ry}, corner.from, kQuarterTurn, perCorner);
    for (const TLogicalPointF& p : quarter) AppendDistinct(figure, p);
  }
  if (figure.size() > 1 && SamePoint(figure.front(), figure.back())) figure.pop_back();
  return figure;
}

// Counter-clockwise with y down: the angle turns x towards -y.
TLogicalFigure AngleArcFigure(const TLogicalPointF& centre, double radius, double startDegrees, double sweepDegrees,
                              const TFlattening& flattening) {
  if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || !std::isfinite(radius)) return {};
  if (std::abs(sweepDegrees) > 360)
    sweepDegrees = std::copysign(360 + std::fmod(std::abs(sweepDegrees), 360.0), sweepDegrees);
  const double toRadians = std::numbers::pi / 180;
  const TEllipse circle{centre.x, centre.y, std::abs(radius), std::abs(radius)};
  TLogicalFigure arc;
  AppendArc(arc, circle, -std::fmod(startDegrees, 360.0) * toRadians, -sweepDegrees * toRadians, flattening);
  return arc;
}

}  // namespace pixtrel

/*
 * Places the pieces of a line of text on the logical plane and trims them to a box. MakePlacement
 * turns the escapement into the baseline's cosine and sine. PlaceOnPlane rotates a point given
 * along and down the line by that angle, then scales it by the signed logical units per pixel from
 * the origin. PlacedBox runs the four corners of a frame box through it, and AlignmentShift says
 * how far that frame moves for the alignment flags. ClipFigures then cuts each placed figure by
 * the box's four sides in turn, each pass feeding the next.
 */
#include "formats/metafile/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "formats/metafile/EMFTextState.h"

namespace pixtrel {

TTextPlacement MakePlacement(const TLogicalPointF& origin, double unitsX, double unitsY, int32_t escapement) {
  // Tenths of a degree to radians: an escapement of 900 is 90 degrees, pi / 2, giving cosine 0 and
  // sine 1.
  const double angle = escapement / 10.0 * std::numbers::pi / 180;
  return {origin, unitsX, unitsY, std::cos(angle), std::sin(angle)};
}

TLogicalPointF PlaceOnPlane(const TTextPlacement& placement, double along, double down) {
  // Counter-clockwise on a device whose y runs down.
  const double c = placement.cosAngle, s = placement.sinAngle;
  // At 90 degrees a point 10 along and 0 down lands at device (0, -10): up the device, since y
  // runs down.
  const double deviceX = along * c + down * s;
  const double deviceY = -along * s + down * c;
  return {placement.origin.x + deviceX * placement.unitsX, placement.origin.y + deviceY * placement.unitsY};
}

TLogicalFigure PlacedBox(const TTextPlacement& placement, double left, double top, double right, double bottom) {
  return {PlaceOnPlane(placement, left, top), PlaceOnPlane(placement, right, top),
          PlaceOnPlane(placement, right, bottom), PlaceOnPlane(placement, left, bottom)};
}

TAlignShift AlignmentShift(uint32_t align, double advance, double ascent, double descent) {
  TAlignShift shift;
  if ((align & text_align::kCentre) == text_align::kCentre)
    shift.along = -advance / 2;
  else if ((align & text_align::kRight) != 0)
    shift.along = -advance;
  // Baseline keeps the frame where it is, bottom lifts it by the descent, and anything else counts
  // as top, moving it down by the ascent.
  if ((align & text_align::kBaseline) == text_align::kBaseline)
    shift.down = 0;
  else if ((align & text_align::kBottom) != 0)
    shift.down = -descent;
  else
    shift.down = ascent;
  return shift;
}

namespace {

// Keeps the part of Figure on the inner side of one straight edge (Sutherland-Hodgman).
template <typename TInside, typename TCross>
TLogicalFigure ClipBySide(const TLogicalFigure& figure, TInside inside, TCross cross) {
  TLogicalFigure kept;
  if (figure.empty()) return kept;
  // Starting from the last point makes the edge that closes the figure be tested too.
  TLogicalPointF previous = figure.back();
  bool previousInside = inside(previous);
  for (const TLogicalPointF& p : figure) {
    const bool pInside = inside(p);
    // An edge that changes sides gets its crossing with the side's line.
    if (pInside != previousInside) kept.push_back(cross(previous, p));
    if (pInside) kept.push_back(p);
    previous = p, previousInside = pInside;
  }
  return kept;
}

TLogicalPointF CrossX(const TLogicalPointF& a, const TLogicalPointF& b, double x) {
  const double t = (x - a.x) / (b.x - a.x);
  return {x, a.y + t * (b.y - a.y)};
}

TLogicalPointF CrossY(const TLogicalPointF& a, const TLogicalPointF& b, double y) {
  const double t = (y - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), y};
}

}  // namespace

std::vector<TLogicalFigure> ClipFigures(const std::vector<TLogicalFigure>& figures, double left, double top,
                                        double right, double bottom) {
  // The box's sides may come in either order.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  std::vector<TLogicalFigure> clipped;
  for (TLogicalFigure figure : figures) {
    figure = ClipBySide(
        figure, [&](const TLogicalPointF& p) { return p.x >= left; },
        [&](const TLogicalPointF& a, const TLogicalPointF& b) { return CrossX(a, b, left); });
    figure = ClipBySide(
        figure, [&](const TLogicalPointF& p) { return p.x <= right; },
        [&](const TLogicalPointF& a, const TLogicalPointF& b) { return CrossX(a, b, right); });
    figure = ClipBySide(
        figure, [&](const TLogicalPointF& p) { return p.y >= top; },
        [&](const TLogicalPointF& a, const TLogicalPointF& b) { return CrossY(a, b, top); });
    figure = ClipBySide(
        figure, [&](const TLogicalPointF& p) { return p.y <= bottom; },
        [&](const TLogicalPointF& a, const TLogicalPointF& b) { return CrossY(a, b, bottom); });
    // Fewer than three points are left when the figure lay outside the box or collapsed onto a
    // side; such a result encloses nothing and is dropped.
    if (figure.size() >= 3) clipped.push_back(std::move(figure));
  }
  return clipped;
}

}  // namespace pixtrel

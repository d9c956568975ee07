// The curve records of enhanced metafiles: Bézier curves, arcs, chords, pies, rounded
// rectangles, arcs by angle and mixed paths of lines and curves.
#include <algorithm>
#include <bit>
#include <cmath>

#include "base/Exceptions.h"
#include "formats/metafile/EMFCurves.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"

namespace pixtrel {

namespace {

// A curve is made of lines within a tenth of a picture pixel of it (the lines cut inside a
// curve, and a coarser tolerance takes a visible share of a small shape's area), and of no
// more lines than a full turn of a huge ellipse needs: a control point far away cannot make
// millions.
constexpr double kCurveTolerance = 0.1;
constexpr size_t kMaxCurveSegments = 1024;

constexpr uint32_t kCounterClockwise = 1;
constexpr uint32_t kClockwise = 2;

// The point kinds of a mixed path; the close flag may be added to a line or a curve point.
constexpr uint8_t kCloseFigure = 0x01;
constexpr uint8_t kLineToPoint = 0x02;
constexpr uint8_t kBezierToPoint = 0x04;
constexpr uint8_t kMoveToPoint = 0x06;

// Both kinds of point list start after the record header and the bounds: count, then points.
constexpr size_t kPointsOffset = 28;

TPointSize PointSizeOf(uint32_t type) {
  return type >= emf::kPolyBezier16Record ? TPointSize::Short : TPointSize::Long;
}

TLogicalPointF ReadPoint(const TEMFRecord& record, size_t offset) {
  return {static_cast<double>(record.Int32(offset)), static_cast<double>(record.Int32(offset + 4))};
}

TLogicalBox ReadBox(const TEMFRecord& record, size_t offset) {
  record.Need(offset, 16);
  return {static_cast<double>(record.Int32(offset)), static_cast<double>(record.Int32(offset + 4)),
          static_cast<double>(record.Int32(offset + 8)), static_cast<double>(record.Int32(offset + 12))};
}

float ReadFloat(const TEMFRecord& record, size_t offset) { return std::bit_cast<float>(record.UInt32(offset)); }

// Moves the edge of A and B that lies further along the device axis one device pixel back
// towards the other, but not past it.
void PullInFarEdge(double& a, double& b, double scale) {
  if (!(scale != 0) || !std::isfinite(scale)) return;
  const bool aIsFar = (a - b) * scale > 0;
  double& farEdge = aIsFar ? a : b;
  const double nearEdge = aIsFar ? b : a;
  const double pulled = farEdge - 1 / scale;
  farEdge = (pulled - nearEdge) * scale > 0 ? pulled : nearEdge;
}

// Whether the mapping turns one axis round, and with it the sense of every turn.
bool Mirrors(const TLogicalMapping& mapping) { return (mapping.ScaleX() < 0) != (mapping.ScaleY() < 0); }

TArcDirection Reversed(TArcDirection direction) {
  return direction == TArcDirection::Clockwise ? TArcDirection::CounterClockwise : TArcDirection::Clockwise;
}

}  // namespace

bool TEMFVectorPainter::PlayCurve(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kSetArcDirectionRecord: {
      const uint32_t direction = record.UInt32(8);
      if (direction == kCounterClockwise) state_.arcDirection = TArcDirection::CounterClockwise;
      if (direction == kClockwise) state_.arcDirection = TArcDirection::Clockwise;
      return true;
    }
    case emf::kPolyBezierRecord:
    case emf::kPolyBezier16Record: PolyBezier(record, PointSizeOf(type)); return true;
    case emf::kPolyBezierToRecord:
    case emf::kPolyBezierTo16Record: PolyBezierTo(record, PointSizeOf(type)); return true;
    case emf::kPolyDrawRecord:
    case emf::kPolyDraw16Record: PolyDraw(record, PointSizeOf(type)); return true;
    case emf::kArcRecord:
    case emf::kArcToRecord:
    case emf::kChordRecord:
    case emf::kPieRecord: ArcShape(type, record); return true;
    case emf::kRoundRectRecord: RoundRect(record); return true;
    case emf::kAngleArcRecord: AngleArc(record); return true;
    default: return false;
  }
}

// A first point, then three points (two controls and an end) for every curve.
void TEMFVectorPainter::PolyBezier(const TEMFRecord& record, TPointSize size) {
  const TLogicalFigure points = ToFigure(ReadPointList(record, size));
  if (points.size() % 3 != 1) RaiseUnsupportedFileFormat();
  TLogicalFigure path{points.front()};
  AppendBeziers(path, TLogicalFigure(points.begin() + 1, points.end()));
  Polylines({path});
}

// Curves from the current position, which moves to the end of the last. Like a line from it,
// they go on with the figure a path is making.
void TEMFVectorPainter::PolyBezierTo(const TEMFRecord& record, TPointSize size) {
  const TLogicalFigure points = ToFigure(ReadPointList(record, size));
  if (points.size() % 3 != 0) RaiseUnsupportedFileFormat();
  if (points.empty()) return;
  TLogicalFigure path{state_.position};
  AppendBeziers(path, points);
  LineTo(TLogicalFigure(path.begin() + 1, path.end()));
}

// The lines of every curve are paid for before they are made.
void TEMFVectorPainter::AppendBeziers(TLogicalFigure& path, const TLogicalFigure& controls) {
  const TFlattening flattening = CurveFlattening();
  for (size_t i = 0; i + 2 < controls.size(); i += 3) {
    const size_t segments = BezierSegments(path.back(), controls[i], controls[i + 1], controls[i + 2], flattening);
    budget_.Spend(static_cast<int64_t>(segments));
    AppendBezier(path, controls[i], controls[i + 1], controls[i + 2], segments);
  }
}

// Points, then a byte for each telling what it does: start a figure, end a line, or take part
// in a curve of three. Closing a figure draws back to its start, where the next figure begins.
void TEMFVectorPainter::PolyDraw(const TEMFRecord& record, TPointSize size) {
  const TLogicalFigure points = ToFigure(ReadPointList(record, size));
  const size_t kindsOffset = kPointsOffset + points.size() * (size == TPointSize::Long ? 8 : 4);
  record.Need(kindsOffset, points.size());
  const uint8_t* kinds = record.data + kindsOffset;
  const auto kindAt = [&](size_t i) { return static_cast<uint8_t>(kinds[i] & ~kCloseFigure); };
  // The first figure goes on from the current position.
  std::vector<TDrawnFigure> figures{{{state_.position}, false}};
  TLogicalPointF figureStart = state_.position;
  for (size_t i = 0; i < points.size(); ++i) {
    switch (kindAt(i)) {
      case kMoveToPoint:
        figures.push_back({{points[i]}, false});
        figureStart = points[i];
        break;
      case kLineToPoint: figures.back().points.push_back(points[i]); break;
      case kBezierToPoint:
        if (i + 2 >= points.size() || kindAt(i + 1) != kBezierToPoint || kindAt(i + 2) != kBezierToPoint)
          RaiseUnsupportedFileFormat();
        AppendBeziers(figures.back().points, {points[i], points[i + 1], points[i + 2]});
        i += 2;
        break;
      default: RaiseUnsupportedFileFormat();
    }
    if ((kinds[i] & kCloseFigure) != 0) {
      figures.back().points.push_back(figureStart);
      figures.back().closed = true;
      figures.push_back({{figureStart}, false});
    }
  }
  if (Recording()) return RecordDrawnFigures(figures);
  std::vector<TLogicalFigure> lines;
  for (TDrawnFigure& figure : figures) lines.push_back(std::move(figure.points));
  state_.position = lines.back().back();
  Polylines(lines);
}

// In a path the first figure goes on with the one in the making, and each later one starts
// where it moved to.
void TEMFVectorPainter::RecordDrawnFigures(const std::vector<TDrawnFigure>& figures) {
  for (size_t i = 0; i < figures.size(); ++i) {
    const TLogicalFigure& points = figures[i].points;
    if (i > 0) MoveTo(points.front());
    LineTo(TLogicalFigure(points.begin() + 1, points.end()));
    if (figures[i].closed) path_.CloseFigure();
  }
}

// A box, then the points whose rays from its centre start and end the arc. The pen runs inside
// the box as it does for ellipses; chords and pies fill the whole box.
void TEMFVectorPainter::ArcShape(uint32_t type, const TEMFRecord& record) {
  const TLogicalBox box = ReadBox(record, 8);
  record.Need(24, 16);
  const TLogicalPointF start = ReadPoint(record, 24);
  const TLogicalPointF end = ReadPoint(record, 32);
  const TArcDirection direction = DeviceArcDirection();
  const TFlattening flattening = CurveFlattening();
  const TLogicalBox penBox = PenBox(box);
  switch (type) {
    case emf::kArcRecord: Polylines({EllipticArc(penBox, start, end, direction, flattening)}); break;
    case emf::kArcToRecord: LineTo(EllipticArc(penBox, start, end, direction, flattening)); break;
    // A chord is the arc closed by the line between its ends.
    case emf::kChordRecord:
      FillAndOutline(EllipticArc(box, start, end, direction, flattening),
                     EllipticArc(penBox, start, end, direction, flattening));
      break;
    default:
      FillAndOutline(PieFigure(box, start, end, direction, flattening),
                     PieFigure(penBox, start, end, direction, flattening));
  }
}

// A box, then the width and height of the ellipse that rounds its corners. The outline runs
// clockwise on the device, as a rectangle's does, so that without corners their pens draw the
// same pixels.
void TEMFVectorPainter::RoundRect(const TEMFRecord& record) {
  const TLogicalBox box = ReadBox(record, 8);
  record.Need(24, 8);
  const double cornerWidth = record.Int32(24), cornerHeight = record.Int32(28);
  const TFlattening flattening = CurveFlattening();
  TLogicalFigure outline = RoundRectFigure(PenBox(box), cornerWidth, cornerHeight, flattening);
  if (Mirrors(state_.mapping)) std::reverse(outline.begin(), outline.end());
  FillAndOutline(RoundRectFigure(box, cornerWidth, cornerHeight, flattening), outline);
}

// Centre, radius, start and sweep in degrees: a line from the current position to the arc's
// start, then the arc, and the current position at its end.
void TEMFVectorPainter::AngleArc(const TEMFRecord& record) {
  record.Need(8, 20);
  const TLogicalPointF centre = ReadPoint(record, 8);
  const double radius = record.UInt32(16);
  LineTo(AngleArcFigure(centre, radius, ReadFloat(record, 20), ReadFloat(record, 24), CurveFlattening()));
}

// While a path is recorded the shape goes into it as its filled outline.
void TEMFVectorPainter::FillAndOutline(const TLogicalFigure& fill, const TLogicalFigure& outline) {
  if (Recording()) return RecordFigures({fill}, true);
  Fill(FillOutlines({fill}));
  StrokeFigure(outline, true);
}

// The right and bottom edges of a box lie outside what the pen draws: it runs along the device
// pixels just inside them.
TLogicalBox TEMFVectorPainter::PenBox(const TLogicalBox& box) const {
  TLogicalBox pen = box;
  PullInFarEdge(pen.left, pen.right, state_.mapping.ScaleX());
  PullInFarEdge(pen.top, pen.bottom, state_.mapping.ScaleY());
  return pen;
}

// A tenth of a picture pixel in logical units, world transform included, along the direction
// that magnifies most.
TFlattening TEMFVectorPainter::CurveFlattening() const {
  return {kCurveTolerance / PictureUnitsPerLogical(), kMaxCurveSegments};
}

// Arcs turn the way the file asks as seen on the device; a mapping that mirrors one axis makes
// that the other way round in logical units.
TArcDirection TEMFVectorPainter::DeviceArcDirection() const {
  return Mirrors(state_.mapping) ? Reversed(state_.arcDirection) : state_.arcDirection;
}

}  // namespace pixtrel

/*
 * Turns the vector records of an enhanced metafile into drawing on the picture. Play offers each
 * record to the curve handler first, then to the state, object, shape, drawing-mode, path, clip,
 * bitmap and text handlers in turn, and each of these returns false for types it does not know.
 * The drawing state lives in state_, and save records push whole copies of it onto savedStates_.
 * Every shape becomes figures in logical units. While a path is recorded, those figures go into
 * path_; otherwise fills run through pixel corners and pen lines through pixel centres, with their
 * points charged to the budget.
 */
#include "formats/metafile/EMFVectorPainter.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/EMFPenStyle.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/HatchBrush.h"
#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/PenStroke.h"

namespace pixtrel {

namespace {

// Saved states are small, but a file of nothing but saves must not grow them without end.
constexpr size_t kMaxSavedStates = 4096;
// The clip regions alive at once (the clip in use and those of saved states) stay within this:
// far beyond what real drawings keep, and well within what any machine holds.
constexpr int64_t kMaxLiveClipBytes = int64_t{256} << 20;

constexpr uint32_t kPenStyleMask = 0x0F;
constexpr uint32_t kNullPenStyle = 5;
constexpr uint32_t kSolidBrushStyle = 0;
constexpr uint32_t kNullBrushStyle = 1;
constexpr uint32_t kHatchedBrushStyle = 2;
constexpr uint32_t kWindingFill = 2;

// Dashed and dotted styles are drawn by the stroke; inside-frame pens draw as solid lines.
TEMFPen MakePen(uint32_t style, int32_t width, TColor color) {
  // A null style makes the pen invisible, and the colour keeps only its low three bytes, so
  // 0x01FF0000 becomes 0xFF0000.
  TEMFPen pen{(style & kPenStyleMask) != kNullPenStyle, width, color & 0xFFFFFF};
  SetPenStyle(pen, style);
  return pen;
}

// A pen of a create-pen record: style, width as a point, colour.
TEMFPen ReadPen(const TEMFRecord& record) { return MakePen(record.UInt32(12), record.Int32(16), record.UInt32(24)); }

// An extended pen: bitmap fields, then style, width, brush style, colour.
TEMFPen ReadExtendedPen(const TEMFRecord& record) {
  TEMFPen pen = MakePen(record.UInt32(28), record.Int32(32), record.UInt32(40));
  if (record.UInt32(36) == kNullBrushStyle) pen.visible = false;
  // The record's user style is read only when HasUserStyle accepts the pen.
  if (HasUserStyle(pen)) pen.userStyle = ReadUserStyle(record);
  return pen;
}

// Pattern brushes fill with their colour.
TEMFBrush ReadBrush(const TEMFRecord& record) {
  const uint32_t style = record.UInt32(12);
  // Only the null style hides a brush; any other style, unknown ones included, fills with the
  // colour.
  TEMFBrush brush{style != kNullBrushStyle, record.UInt32(16) & 0xFFFFFF};
  // A hatched brush whose hatch value is out of range keeps its default hatch rather than taking
  // that value.
  if (style == kHatchedBrushStyle && IsHatchStyle(record.UInt32(20)))
    brush.hatch = static_cast<int32_t>(record.UInt32(20));
  return brush;
}

}  // namespace

TEMFVectorPainter::TEMFVectorPainter(const TPictureMapping& picturePlace, const TDeviceMetrics& metrics,
                                     uint16_t handleCount, TLinearBitmap& picture, TDrawingBudget& budget)
    : picturePlace_(picturePlace),
      state_(metrics),
      objects_(handleCount),
      regions_(kMaxLiveClipBytes),
      picture_(picture),
      budget_(budget) {}

// Curve records are offered first. The || chain stops at the first handler that plays the record,
// and false means none of them knew the type.
bool TEMFVectorPainter::Play(uint32_t type, const TEMFRecord& record) {
  if (PlayCurve(type, record)) return true;
  return PlayState(type, record) || PlayObject(type, record) || PlayShape(type, record) ||
         PlayDrawingMode(type, record) || PlayPath(type, record) || PlayClip(type, record) ||
         PlayBitmap(type, record) || PlayText(type, record);
}

bool TEMFVectorPainter::PlayState(uint32_t type, const TEMFRecord& record) {
  TLogicalMapping& mapping = state_.mapping;
  switch (type) {
    case emf::kSetMapModeRecord: mapping.SetMapMode(record.UInt32(8)); return true;
    case emf::kSetWindowOriginRecord: mapping.SetWindowOrigin(record.Int32(8), record.Int32(12)); return true;
    case emf::kSetWindowExtentRecord: mapping.SetWindowExtent(record.Int32(8), record.Int32(12)); return true;
    case emf::kSetViewportOriginRecord: mapping.SetViewportOrigin(record.Int32(8), record.Int32(12)); return true;
    case emf::kSetViewportExtentRecord: mapping.SetViewportExtent(record.Int32(8), record.Int32(12)); return true;
    case emf::kSetPolyFillModeRecord:
      // Any value but kWindingFill gives even-odd, so 2 selects non-zero while 1 or 7 selects
      // even-odd.
      state_.fillRule = record.UInt32(8) == kWindingFill ? TFillRule::NonZero : TFillRule::EvenOdd;
      return true;
    case emf::kMoveToRecord:
      MoveTo({static_cast<double>(record.Int32(8)), static_cast<double>(record.Int32(12))});
      return true;
    case emf::kSaveStateRecord: SaveState(); return true;
    case emf::kRestoreStateRecord: RestoreState(record.Int32(8)); return true;
    default: return false;
  }
}

bool TEMFVectorPainter::PlayObject(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kCreatePenRecord: objects_.Create(record.UInt32(8), ReadPen(record)); return true;
    case emf::kExtCreatePenRecord: objects_.Create(record.UInt32(8), ReadExtendedPen(record)); return true;
    case emf::kCreateBrushRecord: objects_.Create(record.UInt32(8), ReadBrush(record)); return true;
    case emf::kSelectObjectRecord: Select(record.UInt32(8)); return true;
    case emf::kDeleteObjectRecord: objects_.Delete(record.UInt32(8)); return true;
    default: return false;
  }
}

bool TEMFVectorPainter::PlayShape(uint32_t type, const TEMFRecord& record) {
  // This relies on each 16-bit point record type being numbered at or above kPolygon16Record and
  // each 32-bit one below it; only the point-list cases use the choice.
  const TPointSize size = type >= emf::kPolygon16Record ? TPointSize::Short : TPointSize::Long;
  switch (type) {
    case emf::kRectangleRecord: Rectangle(record); return true;
    case emf::kEllipseRecord: Ellipse(record); return true;
    case emf::kLineToRecord:
      LineTo({{static_cast<double>(record.Int32(8)), static_cast<double>(record.Int32(12))}});
      return true;
    case emf::kPolylineToRecord:
    case emf::kPolylineTo16Record: LineTo(ToFigure(ReadPointList(record, size))); return true;
    case emf::kPolygonRecord:
    case emf::kPolygon16Record: Polygons({ToFigure(ReadPointList(record, size))}); return true;
    case emf::kPolylineRecord:
    case emf::kPolyline16Record: Polylines({ToFigure(ReadPointList(record, size))}); return true;
    case emf::kPolyPolygonRecord:
    case emf::kPolyPolygon16Record: Polygons(ToFigures(ReadPointLists(record, size))); return true;
    case emf::kPolyPolylineRecord:
    case emf::kPolyPolyline16Record: Polylines(ToFigures(ReadPointLists(record, size))); return true;
    default: return false;
  }
}

void TEMFVectorPainter::SaveState() {
  // Once 4096 states are saved, further saves are ignored, which keeps the memory held by copies
  // bounded.
  if (savedStates_.size() < kMaxSavedStates) savedStates_.push_back(state_);
}

// Relative counts back from the latest save; anything else is refused and changes nothing.
void TEMFVectorPainter::RestoreState(int32_t relative) {
  // The negation is done in 64 bits so that the smallest int32_t cannot overflow. With three saved
  // states, -1 gives keep 2 and restores the latest one, erasing it; -3 gives keep 0, restores the
  // oldest and empties the stack; 0, any positive value or -4 changes nothing.
  if (relative >= 0 || -int64_t{relative} > static_cast<int64_t>(savedStates_.size())) return;
  const size_t keep = savedStates_.size() - static_cast<size_t>(-int64_t{relative});
  state_ = savedStates_[keep];
  savedStates_.erase(savedStates_.begin() + static_cast<ptrdiff_t>(keep), savedStates_.end());
}

void TEMFVectorPainter::Select(uint32_t index) {
  const std::optional<TEMFObject> object = objects_.Find(index);
  if (!object) return;
  // Only the alternative the object holds is copied; any other kind of object leaves the state
  // alone.
  if (const auto* pen = std::get_if<TEMFPen>(&*object)) state_.pen = *pen;
  if (const auto* brush = std::get_if<TEMFBrush>(&*object)) state_.brush = *brush;
  if (const auto* font = std::get_if<TEMFFont>(&*object)) state_.text.font = *font;
}

TPointF TEMFVectorPainter::Corner(double deviceX, double deviceY) const {
  return {picturePlace_.X(deviceX), picturePlace_.Y(deviceY)};
}

TPointF TEMFVectorPainter::Centre(double deviceX, double deviceY) const {
  // Half a pixel is added before mapping: device pixel 3 has its corner at 3 but its centre at
  // 3.5.
  return {picturePlace_.X(deviceX + 0.5), picturePlace_.Y(deviceY + 0.5)};
}

void TEMFVectorPainter::Fill(const std::vector<TContour>& contours) {
  if (!state_.brush.visible) return;
  if (state_.brush.hatch != TEMFBrush::kSolidBrush) return FillHatched(contours);
  TPaintTarget target = Target();
  FillContours(contours, state_.fillRule, state_.brush.color, target, budget_);
}

// Widths of 0 and 1 are the thinnest line the device draws; no pen is thinner than a pixel.
// The world transform widens the pen as it scales areas.
TEMFVectorPainter::TPenMeasure TEMFVectorPainter::PenMeasure() const {
  TPenMeasure measure;
  // Device pixels per logical unit are the mapping's X scale times the square root of the world
  // transform's area scale. With mapping scale 2, a world transform scaling both axes by 3
  // (determinant 9, root 3) and picture scales of 0.5, a pen of width 1 measures 6 device pixels
  // and gets halfWidth 1.5. Width 0 gives deviceWidth 1 and halfWidth max(0.5, 0.25) = 0.5.
  measure.devicePerLogical = std::abs(state_.mapping.ScaleX()) * std::sqrt(std::abs(state_.world.Determinant()));
  measure.deviceWidth = std::max(1.0, std::abs(state_.pen.width * measure.devicePerLogical));
  measure.picturePerDevice = (std::abs(picturePlace_.ScaleX()) + std::abs(picturePlace_.ScaleY())) / 2;
  measure.halfWidth = std::max(0.5, measure.deviceWidth * measure.picturePerDevice / 2);
  return measure;
}

void TEMFVectorPainter::Stroke(const std::vector<TPointF>& points, bool closed) {
  if (!state_.pen.visible) return;
  const TPenMeasure pen = PenMeasure();
  TPaintTarget target = Target();
  // StrokeDashed draws the styled pens and returns true; otherwise the line is drawn solid at the
  // measured half width.
  if (StrokeDashed(points, closed, pen, target)) return;
  StrokePath(points, closed, pen.halfWidth, state_.pen.color, target, budget_);
}

namespace {

// The corners a rectangle or ellipse record gives, in logical units.
std::pair<TLogicalPointF, TLogicalPointF> LogicalBox(const TEMFRecord& record) {
  // The four corners are 32-bit values at offsets 8, 12, 16 and 20, the sixteen bytes that Need
  // asks for before any of them is read.
  record.Need(8, 16);
  return {{static_cast<double>(record.Int32(8)), static_cast<double>(record.Int32(12))},
          {static_cast<double>(record.Int32(16)), static_cast<double>(record.Int32(20))}};
}

}  // namespace

// The box of a rectangle or ellipse record in device pixels, its corners put in order; only
// for world transforms that keep the axes.
TEMFVectorPainter::TDeviceBox TEMFVectorPainter::DeviceBox(const TEMFRecord& record) const {
  const auto [logicalFrom, logicalTo] = LogicalBox(record);
  const TPointF from = DevicePoint(logicalFrom);
  const TPointF to = DevicePoint(logicalTo);
  // Mirroring mappings or world transforms can give the corners in reverse: a from x of 10 and a
  // to x of 2 become left 2 and right 10.
  TDeviceBox box{from.x, from.y, to.x, to.y};
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  return box;
}

// The box covers device pixels Left ... Right - 1 and Top ... Bottom - 1; the pen runs along
// the outermost of them. Turned or sheared by the world transform, or recorded into a path,
// the rectangle is the polygon of its corners.
void TEMFVectorPainter::Rectangle(const TEMFRecord& record) {
  // In this case the box goes through Polygons in logical units, so the exclusive right and bottom
  // edges used below do not apply.
  if (!state_.world.KeepsAxes() || Recording()) {
    const auto [from, to] = LogicalBox(record);
    Polygons({{from, {to.x, from.y}, to, {from.x, to.y}}});
    return;
  }
  const auto [left, top, right, bottom] = DeviceBox(record);
  // For a box of 0, 0, 4, 3 the fill runs through corners 0 to 4 and 0 to 3, while the pen runs
  // through centres 0.5 to 3.5 and 0.5 to 2.5.
  Fill({{Corner(left, top), Corner(right, top), Corner(right, bottom), Corner(left, bottom)}});
  Stroke({Centre(left, top), Centre(right - 1, top), Centre(right - 1, bottom - 1), Centre(left, bottom - 1)}, true);
}

void TEMFVectorPainter::Ellipse(const TEMFRecord& record) {
  if (!state_.world.KeepsAxes() || Recording()) {
    const auto [from, to] = LogicalBox(record);
    Polygons({LogicalEllipse(from, to)});
    return;
  }
  const auto [left, top, right, bottom] = DeviceBox(record);
  const TPointF fillFrom = Corner(left, top), fillTo = Corner(right, bottom);
  Fill({EllipseContour(fillFrom.x, fillFrom.y, fillTo.x, fillTo.y)});
  const TPointF penFrom = Centre(left, top), penTo = Centre(right - 1, bottom - 1);
  Stroke(EllipseContour(penFrom.x, penFrom.y, penTo.x, penTo.y), true);
}

double TEMFVectorPainter::PictureUnitsPerLogical() const {
  const auto length = [this](TLogicalPointF v) {
    const TLogicalPointF w = state_.world.ApplyLinear(v);
    return std::hypot(w.x * state_.mapping.ScaleX() * picturePlace_.ScaleX(),
                      w.y * state_.mapping.ScaleY() * picturePlace_.ScaleY());
  };
  // With an identity world transform, mapping scales of 2 and picture scales of 0.5, both unit
  // steps measure 1. A zero, infinite or NaN result falls back to 1, so callers can always divide
  // by it.
  const double scale = std::max(length({1, 0}), length({0, 1}));
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Cut as finely as the ellipse needs where it lands in the picture.
TLogicalFigure TEMFVectorPainter::LogicalEllipse(const TLogicalPointF& from, const TLogicalPointF& to) const {
  const double scale = PictureUnitsPerLogical();
  // EllipseContour chooses how finely to cut from the coordinates it is given, so the box is
  // scaled up to picture size and the points are scaled back down. With scale 4, a box from 0 to
  // 10 is cut as one from 0 to 40, and each point is then divided by 4.
  const TContour contour = EllipseContour(from.x * scale, from.y * scale, to.x * scale, to.y * scale);
  TLogicalFigure figure;
  figure.reserve(contour.size());
  for (const TPointF& p : contour) figure.push_back({p.x / scale, p.y / scale});
  return figure;
}

TPointF TEMFVectorPainter::DevicePoint(const TLogicalPointF& p) const {
  const TLogicalPointF world = state_.world.Apply(p);
  return {state_.mapping.DeviceX(world.x), state_.mapping.DeviceY(world.y)};
}

TPointF TEMFVectorPainter::CornerOf(const TLogicalPointF& p) const {
  const TPointF device = DevicePoint(p);
  return Corner(device.x, device.y);
}

TPointF TEMFVectorPainter::CentreOf(const TLogicalPointF& p) const {
  const TPointF device = DevicePoint(p);
  return Centre(device.x, device.y);
}

std::vector<TContour> TEMFVectorPainter::FillOutlines(const std::vector<TLogicalFigure>& figures) {
  std::vector<TContour> outlines;
  for (const TLogicalFigure& figure : figures) {
    // Each figure costs its points plus one, so even an empty figure is charged.
    budget_.Spend(static_cast<int64_t>(figure.size()) + 1);
    TContour& corners = outlines.emplace_back();
    corners.reserve(figure.size());
    for (const TLogicalPointF& p : figure) corners.push_back(CornerOf(p));
  }
  return outlines;
}

// Draws from the current position through Points, which ends at the last of them.
void TEMFVectorPainter::LineTo(const TLogicalFigure& points) {
  if (points.empty()) return;
  if (Recording()) {
    // A new figure begins at the current position only when none is open, so consecutive line-tos
    // extend one figure. The path holds device coordinates, not picture ones.
    if (!path_.HasOpenFigure()) path_.Start(DevicePoint(state_.position));
    budget_.Spend(static_cast<int64_t>(points.size()));
    for (const TLogicalPointF& p : points) path_.Extend(DevicePoint(p));
    state_.position = points.back();
    return;
  }
  TLogicalFigure path{state_.position};
  path.insert(path.end(), points.begin(), points.end());
  state_.position = points.back();
  Polylines({path});
}

void TEMFVectorPainter::Polygons(const std::vector<TLogicalFigure>& contours) {
  if (Recording()) return RecordFigures(contours, true);
  // All contours are filled in one call, so the fill rule decides the holes between them; each
  // contour is then stroked on its own.
  Fill(FillOutlines(contours));
  for (const TLogicalFigure& contour : contours) StrokeFigure(contour, true);
}

// A line of fewer than two points draws nothing.
void TEMFVectorPainter::Polylines(const std::vector<TLogicalFigure>& lines) {
  if (Recording()) return RecordFigures(lines, false);
  for (const TLogicalFigure& line : lines) {
    budget_.Spend(static_cast<int64_t>(line.size()) + 1);
    StrokeFigure(line, false);
  }
}

void TEMFVectorPainter::StrokeFigure(const TLogicalFigure& figure, bool closed) {
  if (Recording()) return RecordFigures({figure}, closed);
  // A single point or an empty figure draws nothing, even though its caller may already have
  // charged it.
  if (figure.size() < 2) return;
  std::vector<TPointF> line;
  line.reserve(figure.size());
  for (const TLogicalPointF& p : figure) line.push_back(CentreOf(p));
  Stroke(line, closed);
}

void TEMFVectorPainter::FillFigures(const std::vector<TLogicalFigure>& figures, TFillRule rule, TColor color) {
  // The rule and colour come from the caller, not the brush, and no pen is drawn. While recording,
  // the figures join the path as closed ones.
  if (Recording()) return RecordFigures(figures, true);
  TPaintTarget target = Target();
  FillContours(FillOutlines(figures), rule, color, target, budget_);
}

}  // namespace pixtrel

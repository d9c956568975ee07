// Paths: between the begin and end records every shape adds its figures to the path instead of
// drawing; the path is then filled, outlined or made the clip, and is gone afterwards.
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"

namespace pixtrel {

bool TEMFVectorPainter::PlayPath(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kBeginPathRecord:
      path_ = {};
      recordingPath_ = true;
      return true;
    case emf::kEndPathRecord: recordingPath_ = false; return true;
    case emf::kCloseFigureRecord:
      if (Recording()) path_.CloseFigure();
      return true;
    case emf::kAbortPathRecord:
      path_ = {};
      recordingPath_ = false;
      return true;
    // The path holds straight lines only, and wide pens are drawn when the path is outlined.
    case emf::kFlattenPathRecord:
    case emf::kWidenPathRecord: return true;
    default: break;
  }
  // A path still being recorded cannot be used yet.
  if (Recording()) return type >= emf::kFillPathRecord && type <= emf::kSelectClipPathRecord;
  switch (type) {
    case emf::kFillPathRecord: FillPathFigures(); break;
    case emf::kStrokeAndFillPathRecord:
      FillPathFigures();
      StrokePathFigures();
      break;
    case emf::kStrokePathRecord: StrokePathFigures(); break;
    case emf::kSelectClipPathRecord: ClipToPath(record.UInt32(8)); break;
    default: return false;
  }
  path_ = {};
  return true;
}

void TEMFVectorPainter::RecordFigures(const std::vector<TLogicalFigure>& figures, bool closed) {
  for (const TLogicalFigure& figure : figures) {
    budget_.Spend(static_cast<int64_t>(figure.size()) + 1);
    std::vector<TPointF> points;
    points.reserve(figure.size());
    for (const TLogicalPointF& p : figure) points.push_back(DevicePoint(p));
    path_.AddFigure(std::move(points), closed);
  }
}

// A move ends the figure in the making; the next line starts a new one where it moved to.
void TEMFVectorPainter::MoveTo(const TLogicalPointF& p) {
  state_.position = p;
  if (Recording()) path_.EndFigure();
}

// Every figure is filled as if closed.
void TEMFVectorPainter::FillPathFigures() {
  std::vector<TContour> contours;
  for (const TPathFigure& figure : path_.Figures()) {
    TContour& corners = contours.emplace_back();
    for (const TPointF& p : figure.points) corners.push_back(Corner(p.x, p.y));
  }
  Fill(contours);
}

void TEMFVectorPainter::StrokePathFigures() {
  for (const TPathFigure& figure : path_.Figures()) {
    if (figure.points.size() < 2) continue;
    std::vector<TPointF> line;
    line.reserve(figure.points.size());
    for (const TPointF& p : figure.points) line.push_back(Centre(p.x, p.y));
    Stroke(line, figure.closed);
  }
}

}  // namespace pixtrel

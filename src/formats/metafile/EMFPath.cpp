/*
 * Builds the path's figures point by point or whole, counting every point against one limit shared
 * by all figures; open_ tells whether Extend continues the last figure or starts a new one.
 */
#include "formats/metafile/EMFPath.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// 64 MiB of points: far beyond real drawings, small enough to hold.
constexpr size_t kMaxPathPoints = size_t{1} << 22;

}  // namespace

void TEMFPath::Count(size_t points) {
  // Comparing with the room left avoids overflowing points_ plus points.
  if (points > kMaxPathPoints - points_) RaiseErrorInBitmapData();
  points_ += points;
}

void TEMFPath::Start(TPointF point) {
  Count(1);
  figures_.push_back({{point}, false});
  open_ = true;
}

void TEMFPath::Extend(TPointF point) {
  if (!open_) return Start(point);
  Count(1);
  figures_.back().points.push_back(point);
}

void TEMFPath::CloseFigure() {
  if (open_) figures_.back().closed = true;
  open_ = false;
}

void TEMFPath::AddFigure(std::vector<TPointF> points, bool closed) {
  Count(points.size());
  figures_.push_back({std::move(points), closed});
  open_ = false;
}

}  // namespace pixtrel

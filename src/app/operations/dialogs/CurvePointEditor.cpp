/*
 * Keeps the control points sorted by x, with the first and last point fixed in x, so every edit
 * only moves, inserts or removes inner points. Press sets the selection that Drag and
 * DeleteSelected act on; SetPoints and a successful delete clear it.
 */
#include "app/operations/dialogs/CurvePointEditor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pixtrel {

namespace {

int32_t ClampLevel(int32_t value) { return std::clamp(value, 0, 255); }

}  // namespace

TCurvePointEditor::TCurvePointEditor(std::vector<TControlPoint> points, size_t minimumPoints, bool pinEnds)
    : minimumPoints_(std::max<size_t>(minimumPoints, 2)), pinEnds_(pinEnds) {
  SetPoints(std::move(points));
}

void TCurvePointEditor::SetPoints(std::vector<TControlPoint> points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const TControlPoint& a, const TControlPoint& b) { return a.X < b.X; });
  // Fewer than two points become the identity line (0, 0) to (255, 255); stable_sort keeps points
  // of equal x in their given order.
  if (points.size() < 2) points = {{0, 0}, {255, 255}};
  if (pinEnds_) {
    points.front().X = 0;
    points.back().X = 255;
  }
  points_ = std::move(points);
  selected_ = -1;
}

void TCurvePointEditor::Press(int32_t x, int32_t y) {
  int32_t nearest = -1;
  // The comparison is strict. A point at (100, 100) is picked by a press at (108, 107), distance
  // 15, but not by one at (108, 108), distance 16. On a tie the earlier point wins.
  int32_t nearestDistance = kPickDistance;
  for (size_t i = 0; i < points_.size(); ++i) {
    const int32_t distance = std::abs(points_[i].X - x) + std::abs(points_[i].Y - y);
    if (distance < nearestDistance) {
      nearest = static_cast<int32_t>(i);
      nearestDistance = distance;
    }
  }
  if (nearest >= 0) {
    selected_ = nearest;
    return;
  }
  // A new point goes between the end points, after any point with the same x.
  const TControlPoint point{std::clamp(x, 0, 255), ClampLevel(y)};
  // Searching only the inner range keeps the new point after the first point and before the last.
  // A press at x = 128 among x 0, 128, 255 inserts at index 2.
  auto at = std::upper_bound(points_.begin() + 1, points_.end() - 1, point.X,
                             [](int32_t value, const TControlPoint& p) { return value < p.X; });
  const auto index = at - points_.begin();
  points_.insert(at, point);
  selected_ = static_cast<int32_t>(index);
}

void TCurvePointEditor::Drag(int32_t x, int32_t y) {
  if (selected_ < 0) return;
  const int32_t last = static_cast<int32_t>(points_.size()) - 1;
  TControlPoint& point = points_[size_t(selected_)];
  point.Y = ClampLevel(y);
  if (selected_ == 0 || selected_ == last) return;  // the end points stay at x = 0 and 255
  point.X = ClampLevel(x);
  // The swaps stop at index 1 and at last - 1, so an inner point never passes an end point, and
  // selected_ follows the moved point to its new index.
  while (selected_ > 1 && points_[size_t(selected_) - 1].X > points_[size_t(selected_)].X) {
    std::swap(points_[size_t(selected_) - 1], points_[size_t(selected_)]);
    --selected_;
  }
  while (selected_ < last - 1 && points_[size_t(selected_) + 1].X < points_[size_t(selected_)].X) {
    std::swap(points_[size_t(selected_) + 1], points_[size_t(selected_)]);
    ++selected_;
  }
}

bool TCurvePointEditor::DeleteSelected() {
  const int32_t last = static_cast<int32_t>(points_.size()) - 1;
  // No selection (-1) and the first point both fail the selected_ <= 0 test.
  if (selected_ <= 0 || selected_ >= last || points_.size() <= minimumPoints_) return false;
  points_.erase(points_.begin() + selected_);
  selected_ = -1;
  return true;
}

}  // namespace pixtrel

#pragma once
// Mouse editing of a curve's control points on a 256 x 256 panel: a press picks the nearest
// point or inserts one, a drag moves the picked point, and a delete removes it. The points stay
// ordered by x, the first at x = 0 and the last at x = 255, so the curve always spans 0..255.
#include <cstddef>
#include <vector>

#include "processing/tone/CurveMap.h"

namespace pixtrel {

class TCurvePointEditor {
public:
  // A press nearer than this (|dx| + |dy|) picks an existing point.
  static constexpr int32_t kPickDistance = 16;

  // MinimumPoints: a delete never leaves fewer points than this. PinEnds puts the first point at
  // x = 0 and the last at x = 255; without it the end points keep the x they were given (the
  // brightness/contrast curve starts and ends outside 0..255) and still never move sideways.
  TCurvePointEditor(std::vector<TControlPoint> points, size_t minimumPoints, bool pinEnds = true);

  const std::vector<TControlPoint>& Points() const { return points_; }
  // Index of the picked point, or -1 when none is.
  int32_t Selected() const { return selected_; }
  void SetPoints(std::vector<TControlPoint> points);

  // Picks the nearest point within kPickDistance, else inserts a point at (X, Y) in x order.
  void Press(int32_t x, int32_t y);
  // Moves the picked point to (X, Y) clamped to 0..255. The end points keep their x; an inner
  // point moved past a neighbour takes the neighbour's place in the order.
  void Drag(int32_t x, int32_t y);
  // Removes the picked point unless it is an end point or the count would fall below the
  // minimum. True when a point was removed.
  bool DeleteSelected();

private:
  std::vector<TControlPoint> points_;
  size_t minimumPoints_;
  bool pinEnds_;
  int32_t selected_ = -1;
};

}  // namespace pixtrel

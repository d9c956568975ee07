/*
 * Fits a wished window rectangle inside the workspace area, and computes cascade offsets that wrap
 * back to zero after each round.
 */
#include "app/view/WindowPlacement.h"

#include <algorithm>

namespace pixtrel {

TWindowRect PlaceInArea(TWindowRect wished, int32_t areaWidth, int32_t areaHeight) {
  TWindowRect placed;
  placed.width = std::clamp(wished.width, 0, std::max(0, areaWidth));
  placed.height = std::clamp(wished.height, 0, std::max(0, areaHeight));
  // Left is clamped after width, so with area 800, width 300 and left 600 the window moves to left
  // 500.
  placed.left = std::clamp(wished.left, 0, std::max(0, areaWidth - placed.width));
  placed.top = std::clamp(wished.top, 0, std::max(0, areaHeight - placed.height));
  return placed;
}

int32_t CascadeOffset(int32_t index, int32_t step, int32_t areaHeight) {
  if (step <= 0 || index <= 0) return 0;
  // Half the area's height divided by step gives windows per round; height 600 and step 25 give
  // 12, so index 12 wraps to 0.
  const int32_t perRound = std::max(1, areaHeight / 2 / step);
  return index % perRound * step;
}

}  // namespace pixtrel

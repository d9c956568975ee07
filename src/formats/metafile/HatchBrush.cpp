/*
 * Decides which device pixels a hatch brush paints, with each kind of line repeating every 8
 * pixels.
 */
#include "formats/metafile/HatchBrush.h"

namespace pixtrel {

namespace {

constexpr int64_t kHatchPeriod = 8;

// The remainder in 0 ... 7, also for negative coordinates.
int64_t Phase(int64_t value) { return ((value % kHatchPeriod) + kHatchPeriod) % kHatchPeriod; }

}  // namespace

bool IsHatchStyle(uint32_t value) { return value <= static_cast<uint32_t>(THatchStyle::DiagonalCross); }

bool OnHatchLine(THatchStyle style, int64_t x, int64_t y) {
  // Horizontal lines sit on rows that are multiples of 8. Forward diagonals lie where x - y is a
  // multiple of 8, and backward ones where x + y leaves 7, so (3, 4) lies on a backward line and
  // (5, 5) on a forward one.
  const bool row = Phase(y) == 0;
  const bool column = Phase(x) == 0;
  const bool forward = Phase(x - y) == 0;
  const bool backward = Phase(x + y) == kHatchPeriod - 1;
  switch (style) {
    case THatchStyle::Horizontal: return row;
    case THatchStyle::Vertical: return column;
    case THatchStyle::ForwardDiagonal: return forward;
    case THatchStyle::BackwardDiagonal: return backward;
    case THatchStyle::Cross: return row || column;
    case THatchStyle::DiagonalCross: return forward || backward;
  }
  return false;
}

}  // namespace pixtrel

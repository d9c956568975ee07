#include "app/view/AlignZoom.h"

#include <algorithm>

#include "app/view/ViewGeometry.h"
#include "base/Arithmetic.h"

namespace pixtrel {

std::optional<int32_t> AlignedZoom(int32_t activeZoom, int32_t activeImageWidth, int32_t otherImageWidth) {
  if (activeImageWidth <= 0 || otherImageWidth <= 0) return std::nullopt;
  activeZoom = ClampZoom(activeZoom);
  const double activeScale = activeZoom >= 1 ? activeZoom : 1.0 / -activeZoom;
  const double scale = activeScale * activeImageWidth / otherImageWidth;
  // Both quotients are finite and positive here; clamping before the conversion keeps huge
  // width ratios inside the integer range.
  const double steps = std::clamp(RoundHalfEven(scale < 0.55 ? 1 / scale : scale), 1.0, double{kMaxZoom});
  const auto magnitude = static_cast<int32_t>(steps);
  return ClampZoom(scale < 0.55 ? -magnitude : magnitude);
}

}  // namespace pixtrel

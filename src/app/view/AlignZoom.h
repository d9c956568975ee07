#pragma once
// "Align zoom and positions": another document window takes the zoom that shows its image at
// the same size on screen as the active window shows its own.
#include <cstdint>
#include <optional>

namespace pixtrel {

// s = scale of the active window (z, or 1/k when reduced) x active width / other width; the
// other window's zoom becomes -round(1/s) when s < 0.55, else round(s), clamped to the zoom
// range. Nothing (std::nullopt) when either image is empty: there is no width to compare.
std::optional<int32_t> AlignedZoom(int32_t activeZoom, int32_t activeImageWidth, int32_t otherImageWidth);

}  // namespace pixtrel

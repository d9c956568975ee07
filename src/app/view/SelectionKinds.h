#pragma once
// What the Left field of a selection rectangle and the selection shape mean.
#include <cstdint>

namespace pixtrel {

// Left of TSelectionRect without a selection, and while the selection is the free-form mask.
inline constexpr int32_t kNoSelection = -1;
inline constexpr int32_t kMaskSelection = -2;

// The mouse mode that drew a rectangle selection: a rectangle, or (map windows) an ellipse.
inline constexpr uint8_t kSelectionShapeRectangle = 2;
inline constexpr uint8_t kSelectionShapeEllipse = 3;

}  // namespace pixtrel

#pragma once
// The selection shapes a rectangle can be drawn as (the Left values are beside TSelectionRect).
#include <cstdint>

#include "app/operations/handlers/OperationDocument.h"

namespace pixtrel {

// The mouse mode that drew a rectangle selection: a rectangle, or (map windows) an ellipse.
inline constexpr uint8_t kSelectionShapeRectangle = 2;
inline constexpr uint8_t kSelectionShapeEllipse = 3;

}  // namespace pixtrel

#pragma once
// What the left mouse button does in a document window; one mode for all windows.
#include <cstdint>

namespace pixtrel {

enum class TMouseMode : uint8_t {
  None = 0,
  Zoom = 1,             // left zooms in, right zooms out at the pointer
  RectangleSelect = 2,  // the left button draws and edits the selection rectangle
  MoveView = 4,         // dragging moves the view
  Painting = 5,         // the painting and selection tools
};

}  // namespace pixtrel

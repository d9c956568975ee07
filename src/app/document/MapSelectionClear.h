#pragma once
// Clearing parts of a map window: "Clear selection" (inside a rectangle or an ellipse),
// "Clear outside selection" (outside a rectangle) and the eraser. Cleared elements become
// 0 + 0i and their display pixels 0 at once, without rendering the map anew; each is one undo
// step and one change.
#include <cstdint>

#include "app/document/MapDocument.h"

namespace pixtrel {

inline constexpr int32_t kMapEraserRadius = 5;
inline constexpr const char* kMapShapeNotImplemented = "Not implemented";

// Zeroes every element inside the selection (the rectangle, or the ellipse inscribed in it).
// Nothing without a selection.
void ClearMapSelection(TMapDocument& document);

// Zeroes every element outside a rectangular selection; other shapes raise "Not implemented".
// Nothing without a selection.
void ClearOutsideMapSelection(TMapDocument& document);

// The eraser pressed or dragged at map point (X, Y): zeroes the ellipse of horizontal and
// vertical radius 5 around it. Records no undo step of its own (the stroke's first press does,
// through StartErasing).
void EraseMapAt(TMapDocument& document, int32_t x, int32_t y);
// The undo step and change of one eraser stroke, before its first EraseMapAt.
void StartErasing(TMapDocument& document);

}  // namespace pixtrel

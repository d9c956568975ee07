#pragma once
// Draws the selection into a rendered back buffer with a dotted black-and-white pen: a rectangle
// through the centres of its corner pixels, an ellipse in that box (map windows), or the outline
// of a free-form mask.
#include <cstdint>

#include "app/operations/handlers/OperationDocument.h"
#include "app/view/SelectionKinds.h"
#include "app/view/ViewGeometry.h"

namespace pixtrel {

class TLinearBitmap;

// The dotted pen: black where view x + view y (scroll included) is even, white elsewhere, so the
// dots stay put while the view scrolls.
bool IsDarkDot(int32_t viewX, int32_t viewY);

// Draws the line between two client points (inclusive) into the Bgr24 back buffer, clipped.
void DrawDottedLine(TLinearBitmap& backBuffer, const TViewGeometry& view, TViewPoint from, TViewPoint to);

// Nothing without a selection. A rectangle (Left >= 0) in the given shape; Left = -2 draws the
// edge runs of Mask (Indexed8, nonzero = selected, the image's size; nothing when absent).
void DrawSelection(TLinearBitmap& backBuffer, const TViewGeometry& view, const TSelectionRect& selection, uint8_t shape,
                   const TLinearBitmap* mask);

}  // namespace pixtrel

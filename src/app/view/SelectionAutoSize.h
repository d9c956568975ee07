#pragma once
// "Auto shrink selection" and "Auto grow selection" for rectangle selections. A free-form mask
// selection (Left = -2) is left as it is here.
#include <cstdint>

#include "app/operations/handlers/OperationDocument.h"

namespace pixtrel {

class TLinearBitmap;

// Grows the rectangle by one pixel on every side, clamped to the image; without a selection the
// whole image becomes the selection.
TSelectionRect AutoGrowSelection(const TSelectionRect& selection, int32_t imageWidth, int32_t imageHeight);

// Without a selection the whole image is taken. A rectangle narrower or lower than 5 pixels stays
// as it is. Otherwise each edge moves inwards past the lines (columns or rows) whose mean grey
// level equals that of the outermost line within 1: by the index of the first line that differs
// by more than 1 from the line before it, or by 1 when none does. Should both edges of one
// direction meet or cross, that direction stays as it is.
TSelectionRect AutoShrinkSelection(const TSelectionRect& selection, const TLinearBitmap& image);

}  // namespace pixtrel

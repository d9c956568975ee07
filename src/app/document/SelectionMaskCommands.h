#pragma once
// Commands on a document's free-form selection mask (Indexed8, grey ramp, the image's size;
// 0 = not selected, 255 = selected, values between partly).
#include "app/operations/handlers/OperationDocument.h"
#include "image/Color.h"

namespace pixtrel {

class TImageDocument;
class TLinearBitmap;

// The smallest rectangle holding every non-zero byte of Mask; Right < 0 when there is none.
TSelectionRect MaskBounds(const TLinearBitmap& mask);

// "Invert selection": with any selection, the mask becomes 255 - itself and is the selection
// (a rectangle turns into everything outside it). Nothing without a selection.
void InvertSelection(TImageDocument& document);

// "Clear selection": with a selection, records the undo step "Clear selection", counts a
// change and gives the selected pixels Color (for Indexed8 the nearest palette entry). A mask
// mixes bit by bit, (colour and mask) or (pixel and not mask), so 255 takes the colour and 0
// keeps the pixel. Nothing without a selection.
void ClearSelection(TImageDocument& document, TColor color);

// "Clear outside selection": the same for the pixels outside the selection (mask 0 takes the
// colour, 255 keeps the pixel), recorded as "Clear outside selection".
void ClearOutsideSelection(TImageDocument& document, TColor color);

// "Select from image": the bright pixels (above 127) of Source, an 8-bit image of the
// document's size read as grey levels, become the mask selection. Another format or size
// raises "Not a black-and-white image" and leaves the selection alone.
void SelectFromImage(TImageDocument& document, const TLinearBitmap& source);

// "Auto shrink selection" and "Auto grow selection" on a mask selection: each records the mask
// step named after its command, then erodes (dilates) the fully selected pixels with the 3 x 3
// square; partly selected pixels are lost either way. A shrink that leaves no fully selected
// pixel removes the selection. Nothing unless the selection is the mask.
void AutoShrinkMask(TImageDocument& document);
void AutoGrowMask(TImageDocument& document);

}  // namespace pixtrel

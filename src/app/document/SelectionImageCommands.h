#pragma once
// Commands that turn the selection of a document into an image: "Crop" keeps only the
// selected part, "Create image from selection" shows the selection mask as a grey image.
#include <string>

#include "image/LinearBitmap.h"

namespace pixtrel {

class TImageDocument;

// "Crop": records the undo step "Crop", the image becomes the selection rectangle (inclusive
// bounds; a free-form selection: its bounding box), the selection is removed and the change
// counter moves by one. Nothing without a selection or with an empty mask.
void CropToSelection(TImageDocument& document);

// "Create image from selection": a copy of the selection mask, an 8-bit grey image of the
// document's size (255 inside a rectangle selection, 0 outside).
TLinearBitmap SelectionMaskImage(TImageDocument& document);
// Its window's name: the file name without folder and extension + " [" + the hint + "]".
std::string SelectionMaskImageName(const std::string& fileName);

}  // namespace pixtrel

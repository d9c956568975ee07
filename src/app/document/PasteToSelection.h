#pragma once
// "Paste to selection": the clipboard's image goes into the selection rectangle, scaled to it;
// without a rectangle the first paste only makes one of the pasted image's size.
#include "app/document/ClipboardCopy.h"
#include "app/view/ViewGeometry.h"

namespace pixtrel {

enum class TPasteResult {
  RectangleMade,  // there was no rectangle: one was made for the next paste
  Pasted,
};

// Pasted: the clipboard's image and, when it was copied through a mask, that mask. ViewTopLeft:
// the image point shown at the view's top-left corner, where a new rectangle starts. A mask
// selection at least 2 x 2 pixels large is pasted through: its bounds become the rectangle and
// the pasted mask (or the whole pasted image) is limited to it, and the part pasted becomes
// the new mask selection. Gamma is that of the resize. Records the undo step "Paste to
// selection" when it pastes.
TPasteResult PasteToSelection(TImageDocument& document, TClipboardCopy pasted, TViewPoint viewTopLeft, double gamma);

}  // namespace pixtrel

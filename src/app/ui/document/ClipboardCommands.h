#pragma once
// Copy and Paste of images through the system clipboard.
#include "app/document/ClipboardCopy.h"

class QClipboard;
class QMimeData;

namespace pixtrel {

// Offers the selected part of the document (see MakeClipboardCopy) as PNG and BMP, and its
// mask in the private mask format when the selection is the free-form mask. Nothing is put on
// the clipboard when the copy is empty.
void CopyToClipboard(TImageDocument& document, QClipboard& clipboard);

// The image (and mask, when offered beside it) of the clipboard's data. Raises "The clipboard
// is empty" for empty data and "Unsupported clipboard format" when no image type is offered;
// malformed payloads raise their reader's error.
TClipboardCopy ReadClipboardImage(const QMimeData* data);

}  // namespace pixtrel

#pragma once
// What Copy puts on the clipboard from a document: the selected part of the image and, for a
// free-form selection, the mask over that part.
#include "app/document/ImageDocument.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

struct TClipboardCopy {
  TLinearBitmap image;
  TLinearBitmap mask;  // empty unless the selection is the free-form mask
};

// A rectangle selection gives the image cropped to it (inclusive bounds); a mask selection the
// image and the mask cropped to the mask's bounding box; no selection the whole image. An
// empty mask copies nothing and drops the selection: the result then holds no image.
TClipboardCopy MakeClipboardCopy(TImageDocument& document);

// Left..Right x Top..Bottom (inclusive) of Source, palette included.
TLinearBitmap CropBitmap(const TLinearBitmap& source, const TSelectionRect& rect);

}  // namespace pixtrel

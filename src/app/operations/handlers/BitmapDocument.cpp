/*
 * The undo-list base is built first so the image document can refer to it; the image then counts
 * as loaded.
 */
#include "app/operations/handlers/BitmapDocument.h"

namespace pixtrel {

TBitmapDocument::TBitmapDocument(TLinearBitmap image, int32_t maxUndo)
    : TOwnUndoList(maxUndo), TImageDocument(ownUndoList, std::move(image), std::string()) {
  MarkLoaded();
}

}  // namespace pixtrel

/*
 * Turns a document's selection into an image: cropping to the selection's box with an undo step,
 * and copying the selection mask out with a name for its window.
 */
#include "app/document/SelectionImageCommands.h"

#include <filesystem>

#include "app/document/ClipboardCopy.h"
#include "app/document/ImageDocument.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoCommands.h"

namespace pixtrel {

void CropToSelection(TImageDocument& document) {
  if (!document.HasSelection() || !document.Image().HasImage()) return;
  const TSelectionRect box =
      document.HasRectangleSelection() ? document.Selection() : MaskBounds(document.GetSelectionMask());
  if (!box.Exists()) return;
  // The crop is made before anything is recorded: a failure leaves document and history alone.
  TLinearBitmap cropped = CropBitmap(document.Image(), box);
  RecordUndoStep(document, "Crop", false);
  document.Image().MoveFrom(cropped);
  document.RemoveSelection();
  document.MarkChanged();
}

TLinearBitmap SelectionMaskImage(TImageDocument& document) {
  // A copy, so edits to the new image leave the document's selection alone.
  TLinearBitmap copy = document.GetSelectionMask();
  return copy;
}

std::string SelectionMaskImageName(const std::string& fileName) {
  // stem drops both the folder and the extension: "a/b/photo.png" gives "photo".
  return std::filesystem::path(fileName).stem().string() + " [" + "Press a button or use the mouse wheel to change" +
         "]";
}

}  // namespace pixtrel

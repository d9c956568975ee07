/*
 * Lets a plug-in change a document's own pixels. Prepare records an undo step, or keeps a copy of
 * the image when nothing could be recorded. Commit counts the change, and Revert restores from
 * whichever of the two Prepare took.
 */
#include "app/document/PluginImageTarget.h"

#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoItem.h"
#include "app/document/UndoList.h"
#include "base/Exceptions.h"
#include "plugins/ImageContainer.h"

namespace pixtrel {

TImageContainer TPluginImageTarget::Prepare(const std::string& undoName) {
  const TPixelFormat format = document_.Image().PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  recorded_ = RecordUndoStep(document_, undoName, false);
  if (!recorded_) kept_ = document_.Image();  // nothing in the history to go back to
  return BitmapToContainer(document_.Image());
}

void TPluginImageTarget::Commit() { document_.MarkChanged(); }

void TPluginImageTarget::Revert() {
  if (recorded_) {
    // The step just recorded holds the image as it was before the plug-in ran; it is restored and
    // then dropped, so the history does not keep it.
    document_.Image() = document_.UndoList().LastUndo()->Restored();
    document_.DropUndo();
  } else {
    document_.Image() = std::move(kept_);
  }
}

}  // namespace pixtrel

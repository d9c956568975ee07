/*
 * Records undo steps, moves a document back and forth through them, and builds the captions and
 * enabled states of the Undo, Redo and Fade commands. RecordUndoStep stores either the selection
 * mask or the image with its kind. MoveOneStep checks whether the next step holds a mask to decide
 * what it restores, and only image steps move the change counter.
 */
#include "app/document/UndoCommands.h"

#include "app/document/MapDocument.h"

#include "app/document/ImageDocument.h"
#include "app/document/UndoList.h"
#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

std::string TrimmedDots(std::string_view name) {
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  return std::string(name);
}

std::string Caption(const std::string& command, const std::string& stepName) {
  // An empty step name leaves the bare command caption.
  return stepName.empty() ? command : command + " " + stepName;
}

}  // namespace

bool RecordUndoStep(TImageDocument& document, std::string_view name, bool maskOnly) {
  TUndoList& list = document.UndoList();
  try {
    if (maskOnly) return list.Record(TrimmedDots(name), document.GetSelectionMask(), kKindSelectionMask) != nullptr;
    return list.Record(TrimmedDots(name), document.Image(), document.Kind()) != nullptr;
  } catch (const EOSError&) {
    // An OS error while recording clears the whole history and reports that nothing was recorded,
    // so callers such as the plug-in target fall back on their own copy.
    list.Clear();
    return false;
  }
}

namespace {

// Undo and redo differ only in the list they take the step from and in the counter's move.
void MoveOneStep(TImageDocument& document, bool redo) {
  TUndoList& list = document.UndoList();
  // With no step in that direction, nothing happens.
  if ((redo ? list.RedoCount() : list.UndoCount()) == 0) return;
  const auto step = [&](TLinearBitmap& bitmap, uint8_t& kind) {
    if (redo)
      list.Redo(bitmap, kind);
    else
      list.Undo(bitmap, kind);
  };
  if (redo ? list.LastRedoIsMask() : list.LastUndoIsMask()) {
    // Mask steps carry kKindSelectionMask, so the document's own kind stays untouched.
    uint8_t kind = kKindSelectionMask;
    step(document.GetSelectionMask(), kind);
    document.SelectMask();
    return;
  }
  uint8_t kind = document.Kind();
  step(document.Image(), kind);
  document.SetKind(kind);
  // The restored image may differ in size, so the selection is fitted to it.
  document.FitSelectionToImage();
  // A redo counts as a change, while an undo moves the change counter back.
  if (redo)
    document.MarkChanged();
  else
    document.MarkUndone();
}

}  // namespace

void UndoCommand(TImageDocument& document) { MoveOneStep(document, false); }

void RedoCommand(TImageDocument& document) { MoveOneStep(document, true); }

TUndoCommandsState UndoCommandsState(const TImageDocument* document) {
  const std::string undo = LoadResString(TResId::SUndo), redo = LoadResString(TResId::SRedo),
                    fade = LoadResString(TResId::SFade);
  TUndoCommandsState state{{undo, false}, {redo, false}, {fade, false}};
  if (document == nullptr) return state;
  const TUndoList& list = document->UndoList();
  state.undo = {Caption(undo, list.UndoName()), list.UndoCount() > 0};
  state.redo = {Caption(redo, list.RedoName()), list.RedoCount() > 0};
  const std::shared_ptr<TUndoItem> last = list.LastUndo();
  // Fade is offered only for an image step of the current image's size, with no redo pending.
  const bool fadeable = last != nullptr && list.RedoCount() == 0 && !last->IsMask() &&
                        last->Image().Width() == document->Image().Width() &&
                        last->Image().Height() == document->Image().Height();
  if (fadeable) state.fade = {Caption(fade, list.UndoName()), true};
  return state;
}

TUndoCommandsState UndoCommandsState(const TMapDocument& document) {
  // Map documents start from all commands disabled; only Undo can be enabled, from the map's own
  // history.
  TUndoCommandsState state = UndoCommandsState(static_cast<const TImageDocument*>(nullptr));
  if (document.CanUndo()) state.undo = {Caption(LoadResString(TResId::SUndo), document.UndoName()), true};
  return state;
}

}  // namespace pixtrel

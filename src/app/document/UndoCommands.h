#pragma once
// The commands of the undo history as the main window runs them on the active document:
// recording a step, Undo, Redo, and the state (caption, enabled) of Undo, Redo and Fade.
#include <string>
#include <string_view>

namespace pixtrel {

class TImageDocument;
class TMapDocument;

// Records the document's image (or, with MaskOnly, its selection mask) under Name without its
// trailing dots. An operating-system error (no room for the temporary file) clears the whole
// history and the caller carries on without undo. False when nothing was recorded.
bool RecordUndoStep(TImageDocument& document, std::string_view name, bool maskOnly);

// Undo and Redo of the newest step; nothing when its list is empty. A mask step restores the
// selection mask and makes it the selection; an image step restores image and kind and moves
// the change counter (undo: -1, 10000 past the save point; redo: +1). On failure the document
// and both lists are as before.
void UndoCommand(TImageDocument& document);
void RedoCommand(TImageDocument& document);

struct TCommandState {
  std::string caption;
  bool enabled = false;
};

struct TUndoCommandsState {
  TCommandState undo, redo, fade;
};

// "Undo <name>", "Redo <name>", "Fade <name>" (in the active language); Fade only while the newest step is an
// image of the document's size and nothing is redoable. Document may be null (no window).
TUndoCommandsState UndoCommandsState(const TImageDocument* document);
// A map window's: Undo of its newest step; it has no Redo or Fade.
TUndoCommandsState UndoCommandsState(const TMapDocument& document);

}  // namespace pixtrel

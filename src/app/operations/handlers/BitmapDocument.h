#pragma once
// A document without a window and with an undo history of its own: pixtrel-cli runs
// operations on it, tests drive the dispatcher with it. It is a TImageDocument whose image
// counts as its file's (unchanged, loaded from a file).
#include <string>
#include <vector>

#include "app/document/ImageDocument.h"
#include "app/document/UndoList.h"

namespace pixtrel {

// Holds the history before the document that refers to it is built.
struct TOwnUndoList {
  explicit TOwnUndoList(int32_t maxUndo) : ownUndoList(maxUndo) {}
  TUndoList ownUndoList;
};

class TBitmapDocument : private TOwnUndoList, public TImageDocument {
public:
  // MaxUndo 0 or less turns recording off.
  explicit TBitmapDocument(TLinearBitmap image, int32_t maxUndo = TUndoList::kDefaultMaxUndo);

  // Names of the recorded steps, oldest first.
  std::vector<std::string> UndoNames() const { return ownUndoList.UndoNames(); }
};

}  // namespace pixtrel

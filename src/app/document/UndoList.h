#pragma once
// TUndoList: the undo history of the active document window. A short list of snapshots taken
// before each change, and a redo list; undo and redo move one step between them, each time
// turning the current state into a step of the other list. Older snapshots move to temporary
// files when memory runs short (the figure comes from an injectable TMemoryGauge).
//
// Undo and Redo are exception-safe: the snapshot is restored into a temporary bitmap first and
// only then swapped with the document's, so a failure leaves image, kind and both lists as
// they were.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/UndoItem.h"

namespace pixtrel {

class TLinearBitmap;
class TMemoryGauge;

class TUndoList {
public:
  static constexpr int32_t kDefaultMaxUndo = 4;

  // MaxUndo 0 or less turns recording off. The gauge must outlive the list.
  explicit TUndoList(int32_t maxUndo = kDefaultMaxUndo);
  TUndoList(int32_t maxUndo, const TMemoryGauge& gauge);

  // Starts a recording: empties the redo list, drops the oldest steps beyond MaxUndo - 1,
  // moves older snapshots to files while free memory is below their size, and returns a new
  // empty step for the caller to Store into, or nullptr when recording is off. Raises
  // EOSError when a snapshot cannot be moved to a file.
  TUndoItem* Push();
  // Push, then Store a copy of Bitmap. Returns the step, or nullptr when recording is off.
  // On EOSError the empty step is gone again and the error passes on.
  TUndoItem* Record(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind);
  // The newest step takes the place of Bitmap, whose image goes to the redo list under the
  // same name with the caller's Kind; Kind receives the step's kind. Exception "Can't undo"
  // with an empty list.
  void Undo(TLinearBitmap& bitmap, uint8_t& kind);
  // The mirror image of Undo; Exception "Can't redo".
  void Redo(TLinearBitmap& bitmap, uint8_t& kind);
  // Drops the newest undo step, if any (its operation was cancelled).
  void DropLast();
  void Clear();

  std::string UndoName() const;
  // Names of the undo steps, oldest first.
  std::vector<std::string> UndoNames() const;
  std::string RedoName() const;
  // The newest undo step, or nullptr. Pinned: the step stays alive for the holder even when a
  // later Push drops it or the list is cleared.
  std::shared_ptr<TUndoItem> LastUndo() const;
  bool LastUndoIsMask() const;
  bool LastRedoIsMask() const;
  int32_t UndoCount() const { return static_cast<int32_t>(undoItems_.size()); }
  int32_t RedoCount() const { return static_cast<int32_t>(redoItems_.size()); }
  int32_t MaxUndo() const { return maxUndo_; }

private:
  using TItems = std::vector<std::shared_ptr<TUndoItem>>;
  void Step(TItems& from, TItems& to, TLinearBitmap& bitmap, uint8_t& kind, const char* emptyMessage);
  void SwapOutIfShort(TUndoItem& item, int64_t factor) const;

  int32_t maxUndo_;
  const TMemoryGauge& gauge_;
  TItems undoItems_;
  TItems redoItems_;
};

}  // namespace pixtrel

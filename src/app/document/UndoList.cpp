#include "app/document/UndoList.h"

#include "app/document/MemoryGauge.h"
#include "base/Exceptions.h"

namespace pixtrel {

TUndoList::TUndoList(int32_t maxUndo) : TUndoList(maxUndo, SystemMemoryGauge()) {}

TUndoList::TUndoList(int32_t maxUndo, const TMemoryGauge& gauge) : maxUndo_(maxUndo), gauge_(gauge) {}

void TUndoList::SwapOutIfShort(TUndoItem& item, int64_t factor) const {
  if (!item.InFile() && gauge_.FreeMemory() < factor * item.Image().Height() * int64_t{item.Image().BytesPerLine()})
    item.SwapOut();
}

TUndoItem* TUndoList::Push() {
  redoItems_.clear();
  if (maxUndo_ <= 0) return nullptr;
  while (UndoCount() >= maxUndo_) undoItems_.erase(undoItems_.begin());
  for (const auto& item : undoItems_) SwapOutIfShort(*item, 1);
  undoItems_.push_back(std::make_shared<TUndoItem>());
  return undoItems_.back().get();
}

TUndoItem* TUndoList::Record(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind) {
  // The step that this recording pushes out lends its buffer to the new one, unless someone
  // (a fade in progress) still holds it.
  std::shared_ptr<TUndoItem> dropped;
  if (maxUndo_ > 0 && UndoCount() >= maxUndo_) dropped = undoItems_.front();
  TUndoItem* item = Push();
  if (item == nullptr) return nullptr;
  TLinearBitmap spare;
  if (dropped != nullptr && dropped.use_count() == 1 && !dropped->InFile()) spare = dropped->TakeMemoryImage();
  dropped.reset();
  try {
    item->Store(name, bitmap, kind, gauge_, std::move(spare));
  } catch (...) {
    undoItems_.pop_back();
    throw;
  }
  return item;
}

void TUndoList::Step(TItems& from, TItems& to, TLinearBitmap& bitmap, uint8_t& kind, const char* emptyMessage) {
  if (from.empty()) throw Exception(emptyMessage);
  const std::shared_ptr<TUndoItem> last = from.back();
  // Everything that can fail comes first, while image, step and lists are untouched: a swapped
  // step is copied back from its file, an in-memory one changes hands without a copy.
  auto current = std::make_shared<TUndoItem>();
  to.reserve(to.size() + 1);
  TLinearBitmap restored;
  if (last->InFile()) restored = last->Restored();
  current->TakeOver(last->Name(), bitmap, kind);
  const bool taken = !last->InFile();
  if (taken) restored = last->TakeMemoryImage();
  try {
    bitmap.MoveFrom(restored);
  } catch (...) {
    if (taken) last->PutBack(restored);
    throw;
  }
  kind = last->Kind();
  to.push_back(current);
  from.pop_back();
  // Moving the new step out of memory only saves room; where it fails the step stays put.
  try {
    SwapOutIfShort(*current, 2);
  } catch (const EOSError&) {
  }
}

void TUndoList::Undo(TLinearBitmap& bitmap, uint8_t& kind) { Step(undoItems_, redoItems_, bitmap, kind, "Can't undo"); }

void TUndoList::Redo(TLinearBitmap& bitmap, uint8_t& kind) { Step(redoItems_, undoItems_, bitmap, kind, "Can't redo"); }

void TUndoList::DropLast() {
  if (!undoItems_.empty()) undoItems_.pop_back();
}

void TUndoList::Clear() {
  undoItems_.clear();
  redoItems_.clear();
}

std::string TUndoList::UndoName() const { return undoItems_.empty() ? std::string() : undoItems_.back()->Name(); }

std::vector<std::string> TUndoList::UndoNames() const {
  std::vector<std::string> names;
  for (const auto& item : undoItems_) names.push_back(item->Name());
  return names;
}

std::string TUndoList::RedoName() const { return redoItems_.empty() ? std::string() : redoItems_.back()->Name(); }

std::shared_ptr<TUndoItem> TUndoList::LastUndo() const { return undoItems_.empty() ? nullptr : undoItems_.back(); }

bool TUndoList::LastUndoIsMask() const { return !undoItems_.empty() && undoItems_.back()->IsMask(); }

bool TUndoList::LastRedoIsMask() const { return !redoItems_.empty() && redoItems_.back()->IsMask(); }

}  // namespace pixtrel

#pragma once
// One step of the undo history: a complete snapshot of an image (or of a selection mask), the
// name of the operation that followed it and the image kind to go back to. The snapshot lives
// in memory as a plain bitmap, whose buffer changes hands without a copy, or, under memory
// pressure, in an unnamed 0600 temporary file with no view mapped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "image/FileMappedBitmap.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TMemoryGauge;

// Kind of a selection-mask snapshot (image kinds are 1..3).
inline constexpr uint8_t kKindSelectionMask = 5;

class TUndoItem {
public:
  TUndoItem() = default;
  TUndoItem(const TUndoItem&) = delete;
  TUndoItem& operator=(const TUndoItem&) = delete;

  const std::string& Name() const { return name_; }
  uint8_t Kind() const { return kind_; }
  bool IsMask() const { return kind_ == kKindSelectionMask; }
  // The snapshot. A swapped one is reached through its rows (Row) unless MapWhole was called.
  const TLinearBitmap& Image() const;
  bool InFile() const { return file_ != nullptr; }

  // Copies Bitmap as the snapshot under Name (without "..." and accelerator marks). When free
  // memory is below twice its size the copy goes straight into a temporary file. Spare, a
  // snapshot no longer needed, lends its buffer when it has Bitmap's geometry (no new pages).
  // Raises EOSError when the file cannot be made or written; the item is then unchanged.
  void Store(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind, const TMemoryGauge& gauge,
             TLinearBitmap spare = {});
  // Takes Bitmap's pixels over without copying them (Bitmap ends empty); a descendant class of
  // TLinearBitmap is copied instead and left as it is (its owner replaces it right after).
  void TakeOver(std::string_view name, TLinearBitmap& bitmap, uint8_t kind);

  // Moves an in-memory snapshot to an unnamed temporary file, leaving no view mapped. On
  // failure (EOSError) the snapshot stays in memory as it was.
  void SwapOut();
  // Maps a swapped snapshot whole, so that Image().Pixels() is one flat buffer (ELinearBitmap
  // "Out of memory" above the image model's limit).
  void MapWhole();
  // A new in-memory copy of the snapshot; the item is not changed (ELinearBitmap "Out of
  // memory" when it is too large for memory).
  TLinearBitmap Restored() const;
  // The in-memory snapshot itself, without a copy (the item is left empty); PutBack undoes it.
  // Only for snapshots not InFile.
  TLinearBitmap TakeMemoryImage() noexcept;
  void PutBack(TLinearBitmap& image) noexcept;

private:
  std::string name_;
  uint8_t kind_ = 0;
  TLinearBitmap memory_;                     // the snapshot while in memory
  std::unique_ptr<TFileMappedBitmap> file_;  // the snapshot once swapped out
};

}  // namespace pixtrel

#pragma once
// One step of the undo history: a complete snapshot of an image (or of a selection mask), the
// name of the operation that followed it and the image kind to go back to. The snapshot lives
// in memory or, under memory pressure, in an unnamed 0600 temporary file with no view mapped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "image/FileMappedBitmap.h"

namespace pixtrel {

class TMemoryGauge;

// Kind of a selection-mask snapshot (image kinds are 1..3).
inline constexpr uint8_t kKindSelectionMask = 5;

class TUndoItem {
public:
  TUndoItem();
  ~TUndoItem();
  TUndoItem(const TUndoItem&) = delete;
  TUndoItem& operator=(const TUndoItem&) = delete;

  const std::string& Name() const { return name_; }
  uint8_t Kind() const { return kind_; }
  bool IsMask() const { return kind_ == kKindSelectionMask; }
  const TFileMappedBitmap& Image() const { return *image_; }
  bool InFile() const { return image_->IsFileBacked(); }

  // Copies Bitmap as the snapshot under Name (without "..." and accelerator marks). When free
  // memory is below twice its size the copy goes straight into a temporary file. Raises
  // EOSError when that file cannot be made or written; the item is then unchanged.
  void Store(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind, const TMemoryGauge& gauge);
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

private:
  std::string name_;
  uint8_t kind_ = 0;
  std::unique_ptr<TFileMappedBitmap> image_;
};

}  // namespace pixtrel

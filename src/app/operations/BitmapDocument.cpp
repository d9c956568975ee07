/*
 * Implements the window-less document. The selection mask comes from the selection rectangle
 * clipped to the image. The selection is reset once its right or bottom edge no longer fits the
 * image. Undo keeps at most maxUndo_ whole-image snapshots, dropping the oldest first, and
 * UndoImage and DropUndo work on the newest.
 */
#include "app/operations/BitmapDocument.h"

#include <algorithm>

#include "app/operations/ImageKind.h"

namespace pixtrel {

TBitmapDocument::TBitmapDocument(TLinearBitmap image, int32_t maxUndo)
    : image_(std::move(image)), kind_(ImageKindOf(image_)), maxUndo_(maxUndo) {}

// Bounds are inclusive. A selection from left -5 to right 10 on an 8-pixel-wide image marks
// columns 0 to 7 with 255; every other byte stays 0.
TLinearBitmap TBitmapDocument::SelectionMask() {
  TLinearBitmap mask(image_.Width(), image_.Height(), TPixelFormat::Indexed8);
  mask.Fill(0);
  if (!selection_.Exists()) return mask;
  const int32_t left = std::max(selection_.left, 0), top = std::max(selection_.top, 0);
  const int32_t right = std::min(selection_.right, image_.Width() - 1);
  const int32_t bottom = std::min(selection_.bottom, image_.Height() - 1);
  // A rectangle lying wholly left of or beyond the image gives right < left, so no row is filled.
  for (int32_t y = top; y <= bottom; ++y)
    if (right >= left) std::fill(mask.Row(y) + left, mask.Row(y) + right + 1, uint8_t{255});
  return mask;
}

void TBitmapDocument::FitSelectionToImage() {
  // Only the right and bottom edges are tested, for example after the image shrank.
  if (selection_.right >= image_.Width() || selection_.bottom >= image_.Height()) selection_ = TSelectionRect{};
}

bool TBitmapDocument::RecordUndo(std::string_view name) {
  if (maxUndo_ <= 0) return false;
  // When full, the oldest snapshot goes first, so the count never exceeds maxUndo_.
  if (static_cast<int32_t>(undo_.size()) >= maxUndo_) undo_.erase(undo_.begin());
  undo_.push_back(std::make_unique<TUndoStep>(TUndoStep{std::string(name), image_}));
  return true;
}

const TLinearBitmap* TBitmapDocument::UndoImage() { return undo_.empty() ? nullptr : &undo_.back()->image; }

void TBitmapDocument::DropUndo() {
  if (!undo_.empty()) undo_.pop_back();
}

std::vector<std::string> TBitmapDocument::UndoNames() const {
  std::vector<std::string> names;
  for (const auto& step : undo_) names.push_back(step->name);
  return names;
}

}  // namespace pixtrel

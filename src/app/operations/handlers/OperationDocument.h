#pragma once
// What the dispatcher needs from an image document: its image and kind, its selection, its
// change counter and the undo step recorded before an operation. The shell's image window
// implements it; pixtrel-cli and the tests use TBitmapDocument.
#include <cstdint>
#include <string_view>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Left of TSelectionRect without a selection, and while the selection is the free-form mask.
inline constexpr int32_t kNoSelection = -1;
inline constexpr int32_t kMaskSelection = -2;

// Selection rectangle in image pixels, inclusive; Left is kNoSelection or kMaskSelection when
// there is no rectangle.
struct TSelectionRect {
  int32_t left = kNoSelection, top = 0, right = -1, bottom = -1;
  bool Exists() const { return left >= 0; }
};

class TOperationDocument {
public:
  virtual TLinearBitmap& Image() = 0;
  virtual uint8_t Kind() const = 0;
  virtual void SetKind(uint8_t kind) = 0;

  // True when a selection (rectangle or mask) exists.
  virtual bool HasSelection() const = 0;
  // The selection as an Indexed8 mask of the image's size: 255 selected, 0 not.
  virtual TLinearBitmap SelectionMask() = 0;
  // The image size changed: forget a selection that no longer fits.
  virtual void FitSelectionToImage() = 0;

  // Counts a change of the image (the document is no longer as saved).
  virtual void MarkChanged() = 0;

  // Records an undo step holding a copy of the whole image under Name. False when none was
  // recorded (recording is off); an operating-system error is raised as EOSError.
  virtual bool RecordUndo(std::string_view name) = 0;
  // The image stored by the step just recorded, or nullptr when there is none.
  virtual const TLinearBitmap* UndoImage() = 0;
  // Drops the step just recorded.
  virtual void DropUndo() = 0;
  // Empties the undo list (after recording failed).
  virtual void ClearUndo() = 0;

protected:
  ~TOperationDocument() = default;
};

}  // namespace pixtrel

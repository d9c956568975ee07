#pragma once
// A document without a window: an image, its kind, a rectangle selection and a small undo
// list of whole-image snapshots. pixtrel-cli runs operations on it, tests drive the dispatcher
// with it; the shell's undo list replaces its snapshots later.
#include <memory>
#include <string>
#include <vector>

#include "app/operations/OperationDocument.h"

namespace pixtrel {

class TBitmapDocument : public TOperationDocument {
public:
  // MaxUndo 0 or less turns recording off.
  explicit TBitmapDocument(TLinearBitmap image, int32_t maxUndo = 4);

  TLinearBitmap& Image() override { return image_; }
  uint8_t Kind() const override { return kind_; }
  void SetKind(uint8_t kind) override { kind_ = kind; }

  void SetSelection(TSelectionRect rect) { selection_ = rect; }
  const TSelectionRect& Selection() const { return selection_; }
  bool HasSelection() const override { return selection_.Exists(); }
  TLinearBitmap SelectionMask() override;
  void FitSelectionToImage() override;

  void MarkChanged() override { ++changeCount_; }
  int32_t ChangeCount() const { return changeCount_; }

  bool RecordUndo(std::string_view name) override;
  const TLinearBitmap* UndoImage() override;
  void DropUndo() override;
  void ClearUndo() override { undo_.clear(); }
  // Names of the recorded steps, oldest first.
  std::vector<std::string> UndoNames() const;

private:
  struct TUndoStep {
    std::string name;
    TLinearBitmap image;
  };

  TLinearBitmap image_;
  uint8_t kind_;
  int32_t maxUndo_;
  TSelectionRect selection_;
  int32_t changeCount_ = 0;
  std::vector<std::unique_ptr<TUndoStep>> undo_;
};

}  // namespace pixtrel

#pragma once
// TImageDocument: everything an image window holds, without the window. The bitmap and its
// kind, the file it belongs to and what loading it found, the change counter, the selection
// (a rectangle or the free-form mask) and the shared undo history. The Qt window shows one;
// pixtrel-cli and the tests drive it directly.
//
// Change counter: 0 means as loaded or saved; every change adds 1, undoing an image step
// subtracts 1, and going below 0 (undoing past the save point) sets 10000, so the document
// stays modified for good.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/document/LoadFacts.h"
#include "app/operations/handlers/OperationDocument.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TLoadQuestions;
class TUndoList;

// What a successful load left in the document.
enum class TLoadOutcome {
  Image,      // an Indexed8 or Bgr24 image, shown here
  MapWindow,  // a Gray16 image: the shell moves it to a map window and closes this one
};

class TImageDocument : public TOperationDocument {
public:
  // UndoList is the main window's history; it must outlive the document.
  explicit TImageDocument(TUndoList& undoList);
  // A document created with an image (paste, new image): counted as one change, no file.
  TImageDocument(TUndoList& undoList, TLinearBitmap image, std::string fileName);

  TLinearBitmap& Image() override { return image_; }
  const TLinearBitmap& Image() const { return image_; }
  uint8_t Kind() const override { return kind_; }
  void SetKind(uint8_t kind) override { kind_ = kind; }
  TUndoList& UndoList() { return undoList_; }
  const TUndoList& UndoList() const { return undoList_; }

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  bool LoadedFromFile() const { return loadedFromFile_; }
  const TLoadFacts& LoadFacts() const { return facts_; }
  TLoadFacts& LoadFacts() { return facts_; }

  int32_t ChangeCount() const { return changeCount_; }
  bool IsChanged() const { return changeCount_ != 0; }
  void MarkChanged() override { ++changeCount_; }
  // The image is what the file FileName holds (it was just loaded or saved elsewhere).
  void MarkLoaded() {
    loadedFromFile_ = true;
    changeCount_ = 0;
  }
  // An image step was undone: one change less, past the save point 10000.
  void MarkUndone();

  // --- Selection ---------------------------------------------------------------------------
  // The rectangle fields; Left is kNoSelection or kMaskSelection when there is no rectangle.
  const TSelectionRect& Selection() const { return selection_; }
  void SetSelection(TSelectionRect rect) { selection_ = rect; }
  void RemoveSelection() { selection_ = TSelectionRect{}; }
  bool HasSelection() const override { return selection_.left != kNoSelection; }
  bool HasRectangleSelection() const { return selection_.Exists(); }
  bool HasMaskSelection() const { return selection_.left == kMaskSelection; }
  // Makes the free-form mask the selection.
  void SelectMask() { selection_ = TSelectionRect{kMaskSelection, 0, -1, -1}; }
  // The window's mask, created on demand (grey ramp), brought to the image's size; cleared
  // without a selection, set to 255 inside a rectangle selection, as it is for a mask one.
  TLinearBitmap& GetSelectionMask();
  TLinearBitmap SelectionMask() override { return GetSelectionMask(); }
  void FitSelectionToImage() override;

  // --- Undo steps for the dispatcher -------------------------------------------------------
  bool RecordUndo(std::string_view name) override;
  const TLinearBitmap* UndoImage() override;
  void DropUndo() override;
  void ClearUndo() override;

  // --- Files -------------------------------------------------------------------------------
  // Loads FileName through the loader registry, asking Questions (when not null) what the
  // loader wants to know. An icon is drawn with the savers' transparent colour, which the icon
  // choice may change, and a cursor's hot spot goes to the savers' options (SaverOptions).
  // Errors pass on: EUnsupportedFileFormat leaves the document as it was; any other error keeps
  // a partly loaded image, counted as changed and not loaded from a file (so Save goes through
  // Save as).
  TLoadOutcome Load(TLoadQuestions* questions = nullptr);
  // Loads FileName again as an undoable step "Reload". On failure image, counter and
  // history are as before and the error passes on.
  void Reload(TLoadQuestions* questions = nullptr);
  // Saves to FileName through the registry with the savers' current options (SaverOptions) and,
  // for a JPEG file, the metadata the file was loaded with (a failed save leaves the file and
  // the counter as they were). Returns false, saving nothing, when the image does not belong to
  // a file yet.
  bool Save();
  // Saves under a new name, which the document then belongs to; after a failure it keeps its
  // old name and state.
  void SaveAs(std::string fileName);

private:
  void TakeLoaded(TLinearBitmap& loaded);

  TUndoList& undoList_;
  TLinearBitmap image_;
  uint8_t kind_ = 0;
  std::string fileName_;
  bool loadedFromFile_ = false;
  int32_t changeCount_ = 0;
  TLoadFacts facts_;
  TSelectionRect selection_;
  TLinearBitmap selectionMask_;
};

}  // namespace pixtrel

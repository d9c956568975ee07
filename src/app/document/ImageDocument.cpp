/*
 * Keeps an image window's state without the window: bitmap and kind, file name, load facts, change
 * counter and selection, with undo steps sent to the history passed in. Load reads the file
 * through the loader registry, turns Bgrx32 into Bgr24 and reports Gray16 as a map-window outcome.
 * Reload wraps Load in an undo step and puts everything back on failure. Save writes only a
 * document that belongs to a file.
 */
#include "app/document/ImageDocument.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/document/FileFormatOptions.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "formats/jpeg/JPEGDocumentMetadata.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoadQuestions.h"
#include "formats/png/PNGLoader.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {

// The count MarkUndone sets once undoing goes below 0: from 0, an undo gives -1 and then this
// value, so IsChanged stays true.
constexpr int32_t kChangedForGood = 10000;

// How a document loads its file: with the rows read before an error of a PNG file, a JPEG
// file's metadata and the savers' transparent colour for icons.
TLoadOptions DocumentLoadOptions(TLoadQuestions* questions) {
  TLoadOptions options;
  options.Questions = questions;
  options.Put(TPNGLoadOptions{.KeepExtras = true, .KeepPartialImage = true});
  options.Put(TJPEGLoadOptions{.ReadMetadata = true});
  options.Put(TICOLoadOptions{SaverOptions().ico.TransparentColor});
  return options;
}

// A JPEG finding gives the metadata; a PNG finding gives gamma, the alpha channel taken from it
// and its bit depth, e.g. 24 becomes "Source file information: 24bpp".
TLoadFacts FactsFrom(TLoadFindings& found, const TLinearBitmap& loaded) {
  TLoadFacts facts;
  if (const TJPEGLoadFindings* jpeg = found.Find<TJPEGLoadFindings>()) facts.metadata = jpeg->Metadata;
  if (TPNGLoadFindings* png = found.Find<TPNGLoadFindings>()) {
    facts.gamma = png->Gamma;
    facts.alpha = TakeAlphaChannel(*png, loaded);
    facts.sourceInfo = "Source file information: " + std::to_string(png->BitsPerPixel) + "bpp";
  }
  return facts;
}

bool IsShownFormat(TPixelFormat format) { return format == TPixelFormat::Indexed8 || format == TPixelFormat::Bgr24; }

}  // namespace

TImageDocument::TImageDocument(TUndoList& undoList) : undoList_(undoList) {}

// Kind is computed from image_ after the move, which works because image_ is declared before
// kind_; the count of 1 makes the new document changed.
TImageDocument::TImageDocument(TUndoList& undoList, TLinearBitmap image, std::string fileName)
    : undoList_(undoList),
      image_(std::move(image)),
      kind_(ImageKindOf(image_)),
      fileName_(std::move(fileName)),
      changeCount_(1) {}

void TImageDocument::MarkUndone() {
  if (--changeCount_ < 0) changeCount_ = kChangedForGood;
}

// --- Selection -----------------------------------------------------------------------------------

TLinearBitmap& TImageDocument::GetSelectionMask() {
  const int32_t width = image_.Width(), height = image_.Height();
  // Rebuilt when missing or of another size, at least 1x1 for an empty image, with the old mask
  // placed at its top-left.
  if (!selectionMask_.HasImage() || selectionMask_.Width() != width || selectionMask_.Height() != height) {
    TLinearBitmap resized(std::max(width, 1), std::max(height, 1), TPixelFormat::Indexed8);
    resized.Fill(0);
    if (selectionMask_.HasImage()) resized.PlaceImage(selectionMask_, 0, 0);
    GrayRamp(resized.Palette(), kPaletteEntryCount);
    selectionMask_ = std::move(resized);
  }
  if (HasMaskSelection()) return selectionMask_;
  selectionMask_.Fill(0);
  if (selection_.Exists() && width > 0 && height > 0) {
    // The part of the rectangle inside the image: a rectangle wholly outside selects nothing.
    const int32_t left = std::max(selection_.left, 0), right = std::min(selection_.right, width - 1);
    const int32_t top = std::max(selection_.top, 0), bottom = std::min(selection_.bottom, height - 1);
    // E.g. image 100x50 and rectangle left -5, right 20, top 40, bottom 80 fill columns 0..20 of
    // rows 40..49; a rectangle wholly beside the image gives left > right and fills nothing.
    for (int32_t y = top; y <= bottom && left <= right; ++y)
      std::memset(selectionMask_.Row(y) + left, 255, static_cast<size_t>(right - left + 1));
  }
  return selectionMask_;
}

// A mask selection is dropped when the mask no longer matches the image's size, a rectangle when
// it reaches past the right or bottom edge.
void TImageDocument::FitSelectionToImage() {
  if (HasMaskSelection()) {
    if (selectionMask_.Width() != image_.Width() || selectionMask_.Height() != image_.Height()) RemoveSelection();
    return;
  }
  if (selection_.right >= image_.Width() || selection_.bottom >= image_.Height()) RemoveSelection();
}

// --- Undo steps for the dispatcher ---------------------------------------------------------------

bool TImageDocument::RecordUndo(std::string_view name) { return undoList_.Record(name, image_, kind_) != nullptr; }

const TLinearBitmap* TImageDocument::UndoImage() {
  const std::shared_ptr<TUndoItem> last = undoList_.LastUndo();
  if (last == nullptr) return nullptr;
  last->MapWhole();  // the dispatcher reads it as one buffer
  return &last->Image();
}

void TImageDocument::DropUndo() { undoList_.DropLast(); }

void TImageDocument::ClearUndo() { undoList_.Clear(); }

// --- Files ---------------------------------------------------------------------------------------

void TImageDocument::TakeLoaded(TLinearBitmap& loaded) {
  // Bgrx32 is not a shown format, so it becomes Bgr24 before the kind is taken; the selection is
  // then trimmed to the new size.
  if (loaded.PixelFormat() == TPixelFormat::Bgrx32) loaded.ConvertTo(TPixelFormat::Bgr24);
  image_ = std::move(loaded);
  kind_ = ImageKindOf(image_);
  FitSelectionToImage();
}

TLoadOutcome TImageDocument::Load(TLoadQuestions* questions) {
  // Facts are reset first, so a failed load leaves none of an earlier file's facts.
  facts_ = TLoadFacts{};
  TLinearBitmap loaded;
  TLoadFindings found;
  try {
    found = LoadBitmapFile(loaded, fileName_, DocumentLoadOptions(questions));
  } catch (const EUnsupportedFileFormat&) {
    throw;
  } catch (...) {
    // Whatever was read stays, but it is not the file: never let Save write it over the file.
    if (loaded.HasImage() && (IsShownFormat(loaded.PixelFormat()) || loaded.PixelFormat() == TPixelFormat::Bgrx32)) {
      TakeLoaded(loaded);
      loadedFromFile_ = false;
      // E.g. a count of 0 becomes 1 and 3 becomes 4, so the partial image counts as changed.
      changeCount_ = std::max(changeCount_ + 1, 1);
    }
    throw;
  }
  const TPixelFormat format = loaded.PixelFormat();
  // Formats other than Gray16, Bgrx32, Indexed8 and Bgr24 raise here, before image_ or the counter
  // change.
  if (format != TPixelFormat::Gray16 && format != TPixelFormat::Bgrx32 && !IsShownFormat(format))
    RaiseUnsupportedPixelFormat();
  facts_ = FactsFrom(found, loaded);
  facts_.fileStamp = FileStampOf(fileName_);
  if (const TICOLoadFindings* icon = found.Find<TICOLoadFindings>()) KeepIconFindings(*icon, SaverOptions().ico);
  loadedFromFile_ = true;
  changeCount_ = 0;
  // Gray16 skips TakeLoaded: it keeps its pixel format for the map window and gets kind 0.
  if (format == TPixelFormat::Gray16) {
    image_ = std::move(loaded);
    kind_ = 0;
    return TLoadOutcome::MapWindow;
  }
  TakeLoaded(loaded);
  return TLoadOutcome::Image;
}

void TImageDocument::Reload(TLoadQuestions* questions) {
  // Checked first, so a missing file raises before any undo step is recorded.
  if (!std::filesystem::exists(fileName_)) throw Exception(LoadResString(TResId::SFileNotFound) + " " + fileName_);
  const bool recorded = RecordUndoStep(*this, "Reload", false);
  const bool wasLoaded = loadedFromFile_;
  const int32_t oldCount = changeCount_;
  TLinearBitmap kept;
  if (!recorded) kept = image_;  // nothing in the history to go back to
  try {
    // A Gray16 result is turned into an error here, so the catch below undoes it like any failed
    // load.
    if (Load(questions) == TLoadOutcome::MapWindow) RaiseUnsupportedPixelFormat();
  } catch (...) {
    // Back to the image before the reload: from the step just recorded, else from the copy.
    if (recorded) {
      const std::shared_ptr<TUndoItem> step = undoList_.LastUndo();
      image_ = step->Restored();
      kind_ = step->Kind();
      // The step is dropped after restoring, so a failed reload leaves the history as it was.
      undoList_.DropLast();
    } else {
      image_ = std::move(kept);
      kind_ = ImageKindOf(image_);
    }
    loadedFromFile_ = wasLoaded;
    changeCount_ = oldCount;
    FitSelectionToImage();
    throw;
  }
}

bool TImageDocument::Save() {
  // A document that was never loaded from or saved to a file has no target, so nothing is written.
  if (!loadedFromFile_) return false;
  SaveDocumentImage(image_, fileName_, facts_.metadata, SaverOptions().ForSave());
  facts_.fileStamp = FileStampOf(fileName_);
  changeCount_ = 0;
  return true;
}

void TImageDocument::SaveAs(std::string fileName) {
  // The new name is taken only once the image is in that file.
  std::string oldName = std::exchange(fileName_, std::move(fileName));
  // Set to true so Save writes instead of returning false; both fields are put back if the write
  // fails.
  const bool wasLoaded = std::exchange(loadedFromFile_, true);
  try {
    Save();
  } catch (...) {
    fileName_ = std::move(oldName);
    loadedFromFile_ = wasLoaded;
    throw;
  }
}

}  // namespace pixtrel

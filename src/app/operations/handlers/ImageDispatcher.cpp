/*
 * Runs an image command on a document. Run finds the command's catalogue row, checks its route,
 * handler and kinds, records an undo step, lets the UI edit the values and calls the handler on a
 * TOperationContext. A discarded run drops the undo step. A kept run marks the document changed,
 * updates its kind and feather, and then either refits the selection after a size change or offers
 * to limit the change to the selection, using the image as it was before the run.
 */
#include "app/operations/handlers/ImageDispatcher.h"

#include <algorithm>
#include <memory>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/SelectionLimiting.h"
#include "base/Exceptions.h"

namespace pixtrel {

const char* const kOperationNotForThisImage = "The operation cannot be done on this kind of image";

namespace {

// "Histogram and color curves" opens the tool that fits the image.
TCommandId Redirect(TCommandId command, const TLinearBitmap& image) {
  if (command != TCommandId::HistogramAndColorCurves) return command;
  return image.PixelFormat() == TPixelFormat::Bgr24 ? TCommandId::ColorBalanceAndCurves : TCommandId::ColorMapper;
}

// Image commands go through this dispatcher; shell commands and transforms to maps do not.
bool IsImageCommand(const TCommandRow& row) { return row.route == TCommandRoute::Image; }

// Kinds 1 to 4 map to bits 0 to 3 of a row's kinds mask, so kind 3 gives 4. Kind 0, or any other
// value, gives no bit, so such an image fails every command.
uint8_t KindBit(uint8_t kind) { return kind >= 1 && kind <= 4 ? uint8_t(1u << (kind - 1)) : 0; }

bool SameSize(const TLinearBitmap& a, const TLinearBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

}  // namespace

void TImageDispatcher::Run(TCommandId command) {
  const TCommandRow& row = CommandRow(Redirect(command, document_.Image()));
  if (!IsImageCommand(row)) throw Exception(kOperationNotForThisImage);
  if (row.handler == nullptr) throw Exception(std::string(kNotAvailableYet));
  if ((row.kinds & KindBit(document_.Kind())) == 0) throw Exception(kOperationNotForThisImage);

  bool recorded = false;
  try {
    recorded = document_.RecordUndo(UndoName(row.caption));
  } catch (const EOSError&) {
    // After an EOSError, ClearUndo is called and recorded stays false, so the run goes on without
    // an undo image.
    document_.ClearUndo();  // a full disk: go on without undo
  }
  TLinearBitmap& image = document_.Image();
  // Limiting needs the image as it was; without an undo step keep a private copy.
  const TLinearBitmap* before = recorded ? document_.UndoImage() : nullptr;
  std::unique_ptr<TLinearBitmap> privateCopy;
  // The copy is taken only when limiting could happen, and it must be taken before the handler
  // changes the image.
  if (before == nullptr && row.limitable && document_.HasSelection()) {
    privateCopy = std::make_unique<TLinearBitmap>(image);
    before = privateCopy.get();
  }
  const int32_t oldWidth = image.Width(), oldHeight = image.Height();

  TParameterValues values(row.parameters);
  TOperationContext context(image, document_.Kind(), values);
  context.SetDocument(&document_);
  try {
    if (!ui_.EditParameters(row, image, values))
      context.Discard();
    else
      row.handler(context);
  } catch (...) {
    document_.MarkChanged();  // the image may be partly changed: never leave it looking saved
    document_.SetKind(ImageKindOf(image));
    throw;
  }
  // A cancelled or discarded run removes the undo step it just recorded and leaves the document
  // unmarked.
  if (!context.Kept()) {
    if (recorded) document_.DropUndo();
    return;
  }
  document_.MarkChanged();
  document_.SetKind(context.Kind());
  if (const std::optional<int32_t> limit = context.FeatherLimit()) feather_ = std::min(feather_, *limit);
  // A size change skips limiting, since the old image no longer lines up with the selection.
  if (image.Width() != oldWidth || image.Height() != oldHeight) {
    document_.FitSelectionToImage();
    return;
  }
  if (row.limitable && context.Limitable() && before != nullptr && SameSize(*before, image) &&
      document_.Kind() != kKindPaletteImage && document_.HasSelection())
    LimitToSelectionIfAsked(*before);
}

void TImageDispatcher::LimitToSelectionIfAsked(const TLinearBitmap& before) {
  int32_t feather = feather_;
  if (!ui_.AskFeather(feather)) return;
  feather_ = feather;
  const TLinearBitmap mask = document_.SelectionMask();
  LimitToSelection(before, document_.Image(), mask, feather);
  document_.SetKind(ImageKindOf(document_.Image()));
}

}  // namespace pixtrel

#pragma once
// The image window's dispatcher: runs one catalogue command on a document, with the undo step,
// keep/cancel, size change and selection limiting rules around it. It knows commands only by
// TCommandId; the shell and pixtrel-cli both call it.
#include <cstdint>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/handlers/OperationDocument.h"
#include "app/operations/handlers/OperationUi.h"

namespace pixtrel {

// "The operation cannot be done on this kind of image"
extern const char* const kOperationNotForThisImage;

class TImageDispatcher {
public:
  TImageDispatcher(TOperationDocument& document, TOperationUi& ui) : document_(document), ui_(ui) {}

  // The selection feather (main-window setting; 16 at start). AskFeather may change it.
  int32_t Feather() const { return feather_; }
  void SetFeather(int32_t feather) { feather_ = feather; }

  // Runs the command. Raises Exception "Not available yet" for a command without a handler,
  // kOperationNotForThisImage for one not meant for this kind of image, and whatever the
  // operation raises (the document is then marked changed: the image may be partly changed).
  void Run(TCommandId command);

private:
  void LimitToSelectionIfAsked(const TLinearBitmap& before);

  TOperationDocument& document_;
  TOperationUi& ui_;
  int32_t feather_ = 16;
};

}  // namespace pixtrel

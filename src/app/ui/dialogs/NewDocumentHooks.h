#pragma once
// Where dialogs send the documents they make besides their result (the restoration dialog's
// spectrum estimate and test series): new image and map windows of the workspace. The main window
// sets the hooks once; a dialog without them (a test that sets none) makes nothing.
#include <functional>
#include <string>

#include "app/document/MapDocument.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

struct TNewDocumentHooks {
  std::function<void(TLinearBitmap image, const std::string& title)> showImage;
  std::function<void(TMapDocument document)> showMap;
};

// Main thread only.
void SetNewDocumentHooks(TNewDocumentHooks hooks);
const TNewDocumentHooks& NewDocumentHooks();

}  // namespace pixtrel

#pragma once
// The smallest rectangle that holds a document's selection, for operations that analyse the
// selected area rather than limit their effect to it.
#include <optional>

#include "app/operations/handlers/OperationDocument.h"
#include "image/PixelRect.h"

namespace pixtrel {

// The bounding rectangle (inclusive, within the image) of the selected pixels; nothing when
// the document has no selection or its selection covers no pixel of the image.
std::optional<TSelectionRect> SelectionBounds(TOperationDocument& document);
// The same rectangle as the analysing operations take it.
std::optional<TPixelRect> SelectionPixelRect(TOperationDocument& document);

}  // namespace pixtrel

/*
 * Builds the texture synthesis preview: on each run it wraps the original in a document, applies
 * the dialog's selection mask if one was given, runs the catalogue handler through that document,
 * and moves the document's image into the preview's destination.
 */
#include "app/operations/preview/TexturePreview.h"

#include <memory>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"

namespace pixtrel {

TPreviewFilter TextureSynthesisPreviewFilter(std::vector<std::string_view> rows, TLinearBitmap selectionMask) {
  // Shared and const: every copy of the filter reads one mask, and each run copies it into its own
  // document.
  auto mask = std::make_shared<const TLinearBitmap>(std::move(selectionMask));
  return [rows = std::move(rows), mask](const TLinearBitmap& original, TLinearBitmap& dest,
                                        const std::vector<double>& params, const std::atomic<bool>&) {
    const TCommandRow& row = CommandRow(TCommandId::TextureSynthesis);
    TParameterValues values(row.parameters);
    StoreHandlerNumbers(rows, params, {}, values);
    TBitmapDocument document(original, 0);
    // An empty mask leaves the document without a selection.
    if (mask->HasImage()) {
      document.GetSelectionMask() = *mask;
      document.SelectMask();
    }
    TOperationContext context(document.Image(), ImageKindOf(document.Image()), values);
    context.SetDocument(&document);
    row.handler(context);
    dest.MoveFrom(document.Image());
  };
}

}  // namespace pixtrel

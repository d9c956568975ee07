#include "app/ui/shell/CombineImagesCommand.h"

#include "app/ui/dialogs/CombineImagesForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/OpenImageWindows.h"
#include "maps/MapOperations.h"

namespace pixtrel {

std::optional<TLinearBitmap> RunCombineImagesDialog(const QMdiArea& workspace, QWidget* parent) {
  std::vector<TCombineDocument> documents;
  for (TPlainImageWindow* window : DocumentWindows(workspace))
    documents.push_back({WindowFileName(*window), &window->Document().Image()});
  TCombineImagesForm form(std::move(documents), parent);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  TCombineResult& result = form.Result();
  if (!result.map) return std::move(result.image);
  TLinearBitmap amplitude;
  MapToImage(*result.map, amplitude);
  return amplitude;
}

}  // namespace pixtrel

/*
 * Collects each open image window's file name and a pointer into its document's image, runs the
 * combine dialog over them and moves the dialog's result out on OK, or gives nullopt when the
 * dialog is not accepted.
 */
#include "app/ui/shell/CombineImagesCommand.h"

#include "app/ui/dialogs/CombineImagesForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/OpenImageWindows.h"

namespace pixtrel {

std::optional<TCombineResult> RunCombineImagesDialog(const QMdiArea& workspace, QWidget* parent) {
  std::vector<TCombineDocument> documents;
  for (TPlainImageWindow* window : DocumentWindows(workspace))
    documents.push_back({WindowFileName(*window), &window->Document().Image()});
  TCombineImagesForm form(std::move(documents), parent);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return std::move(form.Result());
}

}  // namespace pixtrel

#include "app/ui/dialogs/HandlerPreviewForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>

#include "app/operations/preview/HandlerPreview.h"

namespace pixtrel {

THandlerPreviewForm::THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                                         std::vector<TPreviewParameter> parameters, std::vector<double> trailing,
                                         TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TImageManipulationBaseForm(caption, std::move(className), parameters, HandlerPreviewFilter(command, trailing),
                                 true, target, owner, std::move(refreshOwner)),
      parameterCount_(parameters.size()),
      trailing_(std::move(trailing)) {}

void THandlerPreviewForm::StoreInto(TParameterValues& values) const {
  std::vector<double> numbers;
  for (size_t i = 0; i < parameterCount_; ++i) numbers.push_back(Param(i));
  StoreHandlerNumbers(numbers, trailing_, values);
}

void THandlerPreviewForm::accept() {
  TImageManipulationBaseForm::accept();
  if (result() != QDialog::Accepted) return;  // the preview failed: the dialog stays open
  // The preview goes; the command itself runs once more from the values.
  Controller().Cancel();
  RefreshOwner();
}

void THandlerPreviewForm::MoveButtonsBelow(int32_t row) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  grid->removeWidget(buttons);
  grid->addWidget(buttons, row + 1, 0, 1, 3);
}

bool RunHandlerPreviewForm(THandlerPreviewForm& form, TLinearBitmap& image, TParameterValues& values) {
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

}  // namespace pixtrel

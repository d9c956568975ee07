#pragma once
// A preview dialog whose parameters are a command's numeric parameters: the preview runs the
// command's handler on a copy of the original. OK remembers the values and puts the original
// pixels back, so that the command then runs once, through the dispatcher, with undo and the
// selection like every other command.
#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

namespace pixtrel {

class THandlerPreviewForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Parameters are the handler's first parameters in order; Trailing fills the ones after them
  // (values the dialog does not show, such as the gamma setting).
  THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                      std::vector<TPreviewParameter> parameters, std::vector<double> trailing, TLinearBitmap& target,
                      QWidget* owner, std::function<void()> refreshOwner);

  // The command's values as the dialog holds them.
  void StoreInto(TParameterValues& values) const;

  void accept() override;

protected:
  // Moves the OK/Cancel row below Row so that a subclass can add its controls above it.
  void MoveButtonsBelow(int32_t row);

private:
  size_t parameterCount_;
  std::vector<double> trailing_;
};

// Runs the dialog modally on Image; when it is confirmed, Values take its numbers.
bool RunHandlerPreviewForm(THandlerPreviewForm& form, TLinearBitmap& image, TParameterValues& values);

}  // namespace pixtrel

#pragma once
// A preview dialog whose rows are some of a command's numeric parameters, named as the
// catalogue declares them (label, track-bar span, range, decimals and default come from there):
// the preview runs the command's handler on a copy of the original. OK remembers the values and
// puts the original pixels back, so that the command then runs once, through the dispatcher,
// with undo and the selection like every other command.
#include <string_view>
#include <vector>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QButtonGroup;

namespace pixtrel {

class THandlerPreviewForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Rows names the parameters of the dialog's rows, in order (at most three); Fixed fills
  // parameters the dialog does not show (such as the gamma setting).
  THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                      std::vector<std::string_view> rows, TFixedValues fixed, TLinearBitmap& target, QWidget* owner,
                      std::function<void()> refreshOwner);

  // The command's values as the dialog holds them.
  void StoreInto(TParameterValues& values) const;

  void accept() override;

protected:
  // The same with a preview of the dialog's own (one that gives the handler more than numbers).
  THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                      std::vector<std::string_view> rows, TFixedValues fixed, TPreviewFilter filter,
                      TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  // The declaration of the parameter of row Index.
  const TParameterSpec& RowSpec(size_t index) const;
  // Moves the OK/Cancel row below Row so that a subclass can add its controls above it.
  void MoveButtonsBelow(int32_t row);
  // Hides row Index, an enumeration, and shows its choices as radio buttons in a group titled
  // with its label, at grid row Row; the hidden edit keeps carrying the value.
  QButtonGroup* AddChoiceGroup(size_t index, int32_t row);
  // Sets the value of row Index from a control of the subclass.
  void SetChoice(size_t index, double value);

private:
  TCommandId command_;
  std::vector<std::string_view> rows_;
  TFixedValues fixed_;
};

// Runs the dialog modally on Image; when it is confirmed, Values take its numbers.
bool RunHandlerPreviewForm(THandlerPreviewForm& form, TLinearBitmap& image, TParameterValues& values);

}  // namespace pixtrel

#pragma once
// A prompt for an expression text: the prompt, an editable list of the formulas confirmed before
// and, under it, the error of a text that does not pass Check; OK keeps the dialog open until the
// text passes, with the caret at the place of the error.
#include <QComboBox>
#include <QLabel>
#include <functional>
#include <string>

#include "app/operations/dialogs/ExpressionHistory.h"
#include "app/ui/dialogs/StyleForm.h"

namespace pixtrel {

class TExpressionInputForm : public TStyleForm {
  Q_OBJECT
public:
  // Check raises EExpressionError for a text that must not be accepted.
  using TCheck = std::function<void(const std::string& text)>;

  TExpressionInputForm(const QString& caption, const QString& prompt, const TExpressionHistory& history, TCheck check,
                       QWidget* parent);

  std::string Text() const;
  QComboBox* Formulas() const { return formulas_; }
  QLabel* ErrorLabel() const { return error_; }

  void accept() override;

private:
  QComboBox* formulas_;
  QLabel* error_;
  TCheck check_;
};

}  // namespace pixtrel

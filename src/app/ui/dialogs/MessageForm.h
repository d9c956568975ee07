#pragma once
// The dialog behind MessageDialog: icon left of the text, buttons centred below.
#include <QPushButton>
#include <vector>

#include "app/shell/MessageButtons.h"
#include "app/ui/dialogs/StyleForm.h"

namespace pixtrel {

class TMessageForm : public TStyleForm {
  Q_OBJECT
public:
  TMessageForm(const QString& text, TMessageType type, const TButtonLayout& layout, QWidget* parent);
  // Result of the pressed button, or of the cancel button when closed otherwise.
  int Result() const { return result_; }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }

protected:
  void reject() override;

private:
  void Press(int result);

  std::vector<QPushButton*> buttons_;
  int cancelResult_;
  int result_;
};

}  // namespace pixtrel

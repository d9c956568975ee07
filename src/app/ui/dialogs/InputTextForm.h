/*
 * Declares the modal one-line prompt dialog; Edit gives callers the line edit to read its text and
 * connect to its changes.
 */
#pragma once
// The dialog behind InputText.
#include <QLineEdit>

#include "app/ui/dialogs/StyleForm.h"

namespace pixtrel {

class TInputTextForm : public TStyleForm {
  Q_OBJECT
public:
  TInputTextForm(const QString& caption, const QString& prompt, const QString& value, bool password, int width,
                 QWidget* parent);
  QLineEdit* Edit() const { return edit_; }

private:
  QLineEdit* edit_;
};

}  // namespace pixtrel

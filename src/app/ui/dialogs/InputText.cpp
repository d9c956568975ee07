/*
 * Shows a TInputTextForm modally and forwards each edit to onChange when one is given. The text is
 * copied into value only on accept; a cancel leaves value as it was and returns false.
 */
#include "app/ui/dialogs/InputText.h"

#include "app/ui/dialogs/InputTextForm.h"

namespace pixtrel {

bool InputText(const QString& caption, const QString& prompt, QString& value, bool password,
               const std::function<void(const QString&)>& onChange, int width, QWidget* parent) {
  TInputTextForm form(caption, prompt, value, password, width, parent);
  if (onChange) QObject::connect(form.Edit(), &QLineEdit::textChanged, &form, onChange);
  if (form.exec() != QDialog::Accepted) return false;
  value = form.Edit()->text();
  return true;
}

}  // namespace pixtrel

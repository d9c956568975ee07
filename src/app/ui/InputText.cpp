/*
 * Asks the user for one line of text in a modal form that has a prompt label, an edit, and OK and
 * Cancel buttons captioned from the resource strings. InputText builds the form and can forward
 * every change of the text to a callback while the form is open. It writes the edited text back to
 * value only when the form is accepted, and returns false otherwise.
 */
#include "app/ui/InputText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ResourceStrings.h"
#include "app/ui/InputTextForm.h"
#include "app/ui/QtText.h"

namespace pixtrel {

TInputTextForm::TInputTextForm(const QString& caption, const QString& prompt, const QString& value,
                               bool password, int width, QWidget* parent)
    : TStyleForm(parent), edit_(new QLineEdit(value)) {
  setObjectName("InputTextForm");
  setWindowTitle(caption);
  edit_->setObjectName("ValueEdit");
  // Password mode hides the typed characters. A width of zero or less keeps the edit's default
  // width.
  if (password) edit_->setEchoMode(QLineEdit::Password);
  if (width > 0) edit_->setMinimumWidth(width);
  // The initial value starts selected, so typing replaces it.
  edit_->selectAll();
  auto* label = new QLabel(prompt);
  label->setObjectName("PromptLabel");
  // As the label's buddy, the edit takes focus from the label's shortcut.
  label->setBuddy(edit_);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(ToQt(LoadResString(TResId::SMsgOK)), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(ToQt(LoadResString(TResId::SMsgCancel)), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

bool InputText(const QString& caption, const QString& prompt, QString& value, bool password,
               const std::function<void(const QString&)>& on_change, int width, QWidget* parent) {
  TInputTextForm form(caption, prompt, value, password, width, parent);
  // on_change runs on every text change while the form is open; with the form as context, the
  // connection ends with the form.
  if (on_change) QObject::connect(form.Edit(), &QLineEdit::textChanged, &form, on_change);
  if (form.exec() != QDialog::Accepted) return false;
  value = form.Edit()->text();
  return true;
}

}  // namespace pixtrel

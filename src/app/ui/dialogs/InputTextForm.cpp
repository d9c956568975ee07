/*
 * Builds the prompt dialog: a label tied to a line edit preset with the value, above an OK/Cancel
 * box whose signals close the dialog through accept or reject.
 */
#include "app/ui/dialogs/InputTextForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TInputTextForm::TInputTextForm(const QString& caption, const QString& prompt, const QString& value, bool password,
                               int width, QWidget* parent)
    : TStyleForm(parent), edit_(new QLineEdit(value)) {
  setObjectName("InputTextForm");
  setWindowTitle(caption);
  edit_->setObjectName("ValueEdit");
  // Password mode hides the typed characters but leaves the text readable through Edit().
  if (password) edit_->setEchoMode(QLineEdit::Password);
  // A width of 0 or less keeps the edit's default size.
  if (width > 0) edit_->setMinimumWidth(width);
  // Selecting the preset text lets the first keystroke replace it.
  edit_->selectAll();
  auto* label = new QLabel(prompt);
  label->setObjectName("PromptLabel");
  // The buddy lets a mnemonic in the prompt move focus to the edit.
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

}  // namespace pixtrel

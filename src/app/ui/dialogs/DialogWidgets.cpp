#include "app/ui/dialogs/DialogWidgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok) {
  auto* buttons = new QDialogButtonBox;
  ok = buttons->addButton(ToQt(LoadResString(TResId::SMsgOK)), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(ToQt(LoadResString(TResId::SMsgCancel)), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QLineEdit* NamedEdit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  return edit;
}

QString ParameterLabel(const TParameterSpec& spec) {
  return QString::fromUtf8(spec.label.data(), qsizetype(spec.label.size()));
}

QString ChoiceItemText(const TParameterChoice& choice) {
  return QString::fromUtf8(choice.text.data(), qsizetype(choice.text.size()));
}

QString ChoiceCaption(const TParameterChoice& choice) { return ChoiceItemText(choice).replace("&", "&&"); }

}  // namespace pixtrel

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

}  // namespace pixtrel

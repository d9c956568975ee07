/*
 * Shared helpers that build OK/Cancel rows, named line edits and radio-button groups. They also
 * turn catalogue labels and choice texts, passed as UTF-8 data and size, into QStrings.
 */
#include "app/ui/dialogs/DialogWidgets.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"
#include "base/Arithmetic.h"

namespace pixtrel {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok) {
  auto* buttons = new QDialogButtonBox;
  // The button captions come from the resource strings rather than standard buttons.
  ok = buttons->addButton(ToQt(LoadResString(TResId::SMsgOK)), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(ToQt(LoadResString(TResId::SMsgCancel)), QDialogButtonBox::RejectRole);
  // Connecting to the virtual QDialog slots means a dialog's own accept or reject override is the
  // one that runs.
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

// Doubling "&" makes the button show a literal ampersand instead of an accelerator.
QString ChoiceCaption(const TParameterChoice& choice) { return ChoiceItemText(choice).replace("&", "&&"); }

QGroupBox* ChoiceGroupBox(const TParameterSpec& spec, double value, QButtonGroup*& group) {
  auto* box = new QGroupBox(ParameterLabel(spec));
  auto* column = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (size_t i = 0; i < spec.choices.size(); ++i) {
    auto* button = new QRadioButton(ChoiceCaption(spec.choices[i]));
    column->addWidget(button);
    group->addButton(button, int(i));
  }
  // The button id is round(value - minimum). With minimum 1 and value 3, for example, id 2 is
  // checked, which is the third button. A value outside the ids finds no button, and none is
  // checked.
  if (QAbstractButton* button = group->button(RoundToInt(value - spec.minimum))) button->setChecked(true);
  return box;
}

}  // namespace pixtrel

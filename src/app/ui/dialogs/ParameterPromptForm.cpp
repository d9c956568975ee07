/*
 * Builds a dialog with one labelled control for each parameter that PromptedParameters picks from
 * the command row, each control starting at the current values. Every control is recorded in
 * controls_ together with its spec, and StoreInto later walks that list to write the answers back.
 * AskParameters ties these together: it skips the dialog when nothing is asked, runs it modally,
 * and writes the values only when the dialog is accepted, so a cancelled prompt leaves Values as
 * they were.
 */
#include "app/ui/dialogs/ParameterPromptForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/operations/dialogs/ParameterPrompt.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"
#include "base/Arithmetic.h"

namespace pixtrel {

TParameterPromptForm::TParameterPromptForm(const TCommandRow& row, const TParameterValues& values, QWidget* parent)
    : TStyleForm(parent) {
  setWindowTitle(ToQt(PromptCaption(row)));
  auto* layout = new QVBoxLayout(this);
  for (const TParameterSpec* spec : PromptedParameters(row)) {
    // The object name goes on whatever AddControl returns: the check box, the edit or the group
    // box of the radio buttons.
    QWidget* control = AddControl(*spec, values);
    control->setObjectName(ToQt(std::string(spec->name)));
  }
  QPushButton* ok = nullptr;
  layout->addWidget(OkCancelButtons(this, ok));
}

QWidget* TParameterPromptForm::AddControl(const TParameterSpec& spec, const TParameterValues& values) {
  // A spec with choices becomes radio buttons whatever its declared type.
  if (!spec.choices.empty()) return AddChoices(spec, values);
  QWidget* control = nullptr;
  switch (spec.type) {
    case TParameterType::Flag: {
      // A check box carries its own text, so unlike the other controls it gets no separate label
      // above it.
      auto* box = new QCheckBox(ParameterLabel(spec));
      box->setChecked(values.Flag(spec.name));
      layout()->addWidget(box);
      controls_.push_back({&spec, box});
      return box;
    }
    case TParameterType::Text: {
      auto* edit = new QLineEdit(ToQt(values.Text(spec.name)));
      control = edit;
      break;
    }
    case TParameterType::Integer: {
      auto* edit = new QSpinBox;
      edit->setRange(RoundToInt(spec.minimum), RoundToInt(spec.maximum));
      edit->setSingleStep(RoundToInt(spec.step));
      edit->setValue(values.Integer(spec.name));
      control = edit;
      break;
    }
    case TParameterType::Float: {
      auto* edit = new QDoubleSpinBox;
      edit->setDecimals(EditDecimals(spec));
      edit->setRange(spec.minimum, spec.maximum);
      edit->setSingleStep(spec.step);
      edit->setValue(values.Number(spec.name));
      control = edit;
      break;
    }
  }
  // The label is the control's buddy, so a mnemonic in the label moves focus to the control.
  auto* label = new QLabel(ParameterLabel(spec));
  label->setBuddy(control);
  layout()->addWidget(label);
  layout()->addWidget(control);
  controls_.push_back({&spec, control});
  return control;
}

QWidget* TParameterPromptForm::AddChoices(const TParameterSpec& spec, const TParameterValues& values) {
  QButtonGroup* group = nullptr;
  QGroupBox* box = ChoiceGroupBox(spec, values.Number(spec.name), group);
  layout()->addWidget(box);
  controls_.push_back({&spec, box, group});
  return box;
}

void TParameterPromptForm::StoreInto(TParameterValues& values) const {
  for (const TControl& control : controls_) {
    const std::string_view name = control.spec->name;
    if (control.choices != nullptr) {
      // A group with no checked button writes nothing and keeps the old value. A checked button's
      // id counts from the spec's minimum, so id 2 with minimum 1 stores 3.
      if (control.choices->checkedId() >= 0)
        values.SetNumber(name, control.spec->minimum + control.choices->checkedId());
    } else if (auto* box = qobject_cast<QCheckBox*>(control.widget)) {
      // A flag is stored as the number 1 or 0.
      values.SetNumber(name, box->isChecked() ? 1 : 0);
    } else if (auto* line = qobject_cast<QLineEdit*>(control.widget)) {
      values.SetText(name, FromQt(line->text()));
    } else if (auto* whole = qobject_cast<QSpinBox*>(control.widget)) {
      values.SetNumber(name, whole->value());
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(control.widget)) {
      values.SetNumber(name, number->value());
    }
  }
}

bool AskParameters(const TCommandRow& row, TParameterValues& values, QWidget* parent) {
  // A row with nothing to ask counts as accepted, and Values keep what the settings put in.
  if (PromptedParameters(row).empty()) return true;
  TParameterPromptForm form(row, values, parent);
  if (form.exec() != QDialog::Accepted) return false;
  form.StoreInto(values);
  return true;
}

}  // namespace pixtrel

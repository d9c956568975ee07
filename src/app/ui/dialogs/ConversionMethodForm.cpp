/*
 * Builds the "Select conversion method" dialog. A dithering combo is filled from the
 * ConvertTo256Colors "dithering" choices, and a system-colours check box is enabled only for
 * methods that SystemColorsApply accepts. AskConversionMethod runs the dialog modally and writes
 * the choice back only on OK.
 */
#include "app/ui/dialogs/ConversionMethodForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <string>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/dialogs/DialogWidgets.h"

namespace pixtrel {

TConversionMethodForm::TConversionMethodForm(TConversionMethodChoice preset, QWidget* parent) : TStyleForm(parent) {
  setWindowTitle(tr("Select conversion method"));
  ditheringBox_ = new QComboBox(this);
  ditheringBox_->setObjectName("DitheringBox");
  const TParameterSpec& dithering = CommandParameter(TCommandId::ConvertTo256Colors, "dithering");
  for (const TParameterChoice& method : dithering.choices) ditheringBox_->addItem(ChoiceItemText(method));
  // The preset's method is used directly as the combo index.
  ditheringBox_->setCurrentIndex(preset.method);
  includeSystemColors_ = new QCheckBox(
      ParameterLabel(CommandParameter(TCommandId::ConvertTo256Colors, "include-windows-system-colors")), this);
  includeSystemColors_->setObjectName("IncludeWindowsColors");
  includeSystemColors_->setChecked(preset.includeSystemColors);
  // The explicit call after connecting sets the check box's enabled state for the preset; the
  // connection keeps it in step afterwards.
  connect(ditheringBox_, &QComboBox::currentIndexChanged, this, [this] { EnableSystemColors(); });
  EnableSystemColors();

  QPushButton* ok = nullptr;
  auto* fields = new QFormLayout;
  fields->addRow(ParameterLabel(dithering), ditheringBox_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(includeSystemColors_);
  layout->addWidget(OkCancelButtons(this, ok));
}

TConversionMethodChoice TConversionMethodForm::Choice() const {
  // A disabled check box keeps its checked state, and that state is still returned here.
  return {ditheringBox_->currentIndex(), includeSystemColors_->isChecked()};
}

void TConversionMethodForm::EnableSystemColors() {
  includeSystemColors_->setEnabled(SystemColorsApply(ditheringBox_->currentIndex()));
}

bool AskConversionMethod(TConversionMethodChoice& choice, QWidget* parent) {
  TConversionMethodForm form(choice, parent);
  if (form.exec() != QDialog::Accepted) return false;
  // On cancel the caller's choice is left untouched.
  choice = form.Choice();
  return true;
}

}  // namespace pixtrel

/*
 * Adapts the generic image-manipulation form to Sharpen: two visible rows built from the Sharpen
 * command's parameter specs, a hidden third row, and a check box whose state TSharpenDialogModel
 * keeps. The preview callback hands the original bitmap and the current parameters to the model,
 * which writes the result into the destination. Toggling the box changes no visible parameter, so
 * it bumps the hidden revision value instead. OK cancels the controller's work, remembers the
 * values and the model's option string under the class name, refreshes the owner and closes.
 */
#include "app/ui/dialogs/SharpenImageForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/DialogWidgets.h"

namespace pixtrel {

namespace {

constexpr char kClassName[] = "TSharpenImageForm";
constexpr size_t kRevisionParameter = 2;  // a hidden third parameter: the state of the box

const TParameterSpec& Strength() { return CommandParameter(TCommandId::Sharpen, "strength"); }
const TParameterSpec& EdgeDetection() { return CommandParameter(TCommandId::Sharpen, "edge-detection"); }
const TParameterSpec& SeparatePlanes() {
  return CommandParameter(TCommandId::Sharpen, "treat-color-planes-separately");
}

}  // namespace

TSharpenImageForm::TSharpenImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TSharpenImageForm(target, owner, std::move(refreshOwner),
                        std::make_shared<TSharpenDialogModel>(target.PixelFormat() == TPixelFormat::Bgr24)) {}

TSharpenImageForm::TSharpenImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                     std::shared_ptr<TSharpenDialogModel> model)
    : TImageManipulationBaseForm(
          "Sharpen", kClassName, {PreviewParameter(Strength()), PreviewParameter(EdgeDetection()), {"", 0, 1e9, 0}},
          [model](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                  const std::atomic<bool>&) { model->Preview(original, dest, params); },
          false, target, owner, std::move(refreshOwner)),
      model_(std::move(model)) {
  // Remembered options are loaded before the box is set up, so the box starts from them.
  if (auto options = RememberedExtraText(kClassName)) model_->LoadOptionString(*options);
  // The third row only carries the revision.
  HideRow(2);
  ConfigureRow(0, Strength(), Param(0));
  ConfigureRow(1, EdgeDetection(), Param(1));

  // The base form's layout is taken as a QGridLayout; the box goes into row 3 and the base's
  // button box is moved below it to row 4.
  auto* grid = static_cast<QGridLayout*>(layout());
  separateBox_ = new QCheckBox(ParameterLabel(SeparatePlanes()));
  separateBox_->setObjectName("RGBColorCheckBox");
  separateBox_->setChecked(model_->SeparatePlanes());
  separateBox_->setVisible(model_->SeparatePlanesVisible());
  grid->addWidget(separateBox_, 3, 0, 1, 3);
  grid->addWidget(findChild<QDialogButtonBox*>(), 4, 0, 1, 3);
  connect(separateBox_, &QCheckBox::toggled, this, [this](bool checked) {
    model_->SetSeparatePlanes(checked);
    // Each toggle sets a revision value the controller has not seen, which is what makes it notice
    // the change.
    revision_ += 1;
    Controller().SetParam(kRevisionParameter, revision_);
  });
}

// The model decides how the controller's parameters and its own option go into Values.
void TSharpenImageForm::StoreInto(TParameterValues& values) { model_->StoreInto(Controller().Params(), values); }

void TSharpenImageForm::accept() {
  // Cancelling first stops any preview in progress before the parameters are read and remembered.
  Controller().Cancel();
  RememberParameters(kClassName, Controller().Params(), model_->OptionString());
  RefreshOwner();
  TStyleForm::accept();
}

}  // namespace pixtrel

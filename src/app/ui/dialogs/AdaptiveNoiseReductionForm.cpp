/*
 * Builds the adaptive noise reduction preview dialog on top of the base parameter form: three
 * value rows plus a hidden fourth parameter, a filter-type group and a double-size box. The shared
 * dialog model holds the filter type and the double-size flag and decides the row ranges, and the
 * preview lambda captures that same model. The box handlers therefore change the model, then call
 * ShowModel to reconfigure the rows and bump the hidden parameter so a new preview is scheduled.
 * On OK the preview is cancelled, the parameters and the model's option string are remembered
 * under the class name, and the owner is refreshed.
 */
#include "app/ui/dialogs/AdaptiveNoiseReductionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>

#include "app/operations/catalogue/RememberedParameters.h"

namespace pixtrel {

namespace {

constexpr char kClassName[] = "TAdaptiveNoiseReductionForm";
// The index must match the fourth entry of the row list passed to the base form; its value is a
// counter, not a filter setting.
constexpr size_t kRevisionParameter = 3;  // a hidden fourth parameter: the state of the boxes

// Each spec is used twice: in the base form's row list and in ShowModel, whose ConfigureRow calls
// narrow the edit ranges, for example the window edit to 3 through the model's WindowEditMaximum.
const TPreviewParameter kWindowRow{"Window size", 3, 15, TAdaptiveNoiseReductionDialogModel::kDefaultWindow};
const TPreviewParameter kStrengthRow{"Strength", 0, 100, TAdaptiveNoiseReductionDialogModel::kDefaultStrength};
const TPreviewParameter kChromaRow{"Chroma strength", 0, 100, TAdaptiveNoiseReductionDialogModel::kDefaultChroma};

}  // namespace

// The model is made here, before delegating, so one shared pointer reaches both the preview lambda
// and model_; its flag says whether the target is 24-bit BGR colour.
TAdaptiveNoiseReductionForm::TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner,
                                                         std::function<void()> refreshOwner)
    : TAdaptiveNoiseReductionForm(
          target, owner, std::move(refreshOwner),
          std::make_shared<TAdaptiveNoiseReductionDialogModel>(target.PixelFormat() == TPixelFormat::Bgr24)) {}

TAdaptiveNoiseReductionForm::TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner,
                                                         std::function<void()> refreshOwner,
                                                         std::shared_ptr<TAdaptiveNoiseReductionDialogModel> model)
    : TImageManipulationBaseForm(
          "Adaptive noise reduction", kClassName, {kWindowRow, kStrengthRow, kChromaRow, {"", 0, 1e9, 0}},
          [model](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                  const std::atomic<bool>& abort) { model->Preview(original, dest, params, abort); },
          true, target, owner, std::move(refreshOwner)),
      model_(std::move(model)) {
  // The remembered options are loaded before BuildControls, so the radio buttons and the box start
  // from the remembered method and double-size state.
  if (auto options = RememberedExtraText(kClassName)) model_->LoadOptionString(*options);
  BuildControls();
  ShowModel();
}

void TAdaptiveNoiseReductionForm::BuildControls() {
  // The cast relies on the base form having installed a grid whose rows 0 to 2 hold the value
  // rows; the button box is moved from there to row 4, below the new row 3.
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  auto* group = new QGroupBox("Filter type");
  group->setObjectName("FilterTypeGroup");
  auto* types = new QHBoxLayout(group);
  pyramidButton_ = new QRadioButton("Pyramid");
  gaussButton_ = new QRadioButton("Gauss");
  types->addWidget(pyramidButton_);
  types->addWidget(gaussButton_);
  doubleSizeBox_ = new QCheckBox("Filter at double size");
  doubleSizeBox_->setObjectName("DoubleSizeCheckBox");
  grid->addWidget(group, 3, 0, 1, 2);
  grid->addWidget(doubleSizeBox_, 3, 2);
  grid->addWidget(buttons, 4, 0, 1, 3);

  // The check states are set before the toggled connections are made, so these initial settings do
  // not run the handlers; the constructor calls ShowModel once afterwards.
  pyramidButton_->setChecked(Model().Method() == 0);
  gaussButton_->setChecked(Model().Method() != 0);
  doubleSizeBox_->setChecked(Model().DoubleSize());
  // Only the pyramid button is connected. Both buttons share the group box and are therefore
  // exclusive, so checking Gauss unchecks Pyramid and this handler runs with false, which selects
  // method 1.
  connect(pyramidButton_, &QRadioButton::toggled, this, [this](bool pyramid) {
    Model().SetMethod(pyramid ? 0 : 1);
    ShowModel();
  });
  connect(doubleSizeBox_, &QCheckBox::toggled, this, [this](bool checked) {
    Model().SetDoubleSize(checked);
    ShowModel();
  });
  // Without colour the chroma row cannot be edited and shows 0; ShowModel also passes 0 as that
  // row's value in this case.
  const bool color = Model().ChromaEnabled();
  RowSlider(2)->setEnabled(color);
  RowEdit(2)->setEnabled(color);
  if (!color) ShowValue(2, 0);
}

void TAdaptiveNoiseReductionForm::ShowModel() {
  // All three rows use 0 decimals, and the window edit starts at 3, so the pyramid's smaller
  // maximum narrows only the upper end.
  ConfigureRow(0, kWindowRow, 3, Model().WindowEditMaximum(), 0, Param(0));
  ConfigureRow(1, kStrengthRow, 0, TAdaptiveNoiseReductionDialogModel::kStrengthEditMaximum, 0, Param(1));
  ConfigureRow(2, kChromaRow, 0, TAdaptiveNoiseReductionDialogModel::kStrengthEditMaximum, 0,
               Model().ChromaEnabled() ? Param(2) : 0);
  // A window the pyramid cannot use is brought into its range.
  if (Param(0) > Model().WindowEditMaximum()) Controller().SetParam(0, Model().WindowEditMaximum());
  doubleSizeBox_->setEnabled(Model().DoubleSizeEnabled());
  // The counter rises on every call, including the first one from the constructor, which sets it
  // to 1, so each box change yields a parameter vector different from the last.
  revision_ += 1;
  Controller().SetParam(kRevisionParameter, revision_);
}

void TAdaptiveNoiseReductionForm::StoreInto(TParameterValues& values) {
  // The model turns the controller's current parameters, including the hidden one, into the values
  // the operation runs with.
  model_->StoreInto(Controller().Params(), values);
}

void TAdaptiveNoiseReductionForm::accept() {
  // The preview goes; the operation itself runs once more from the values.
  Controller().Cancel();
  // The settings are remembered after the preview is cancelled and before the owner is refreshed;
  // TStyleForm::accept is called directly rather than the base form's accept.
  RememberParameters(kClassName, Controller().Params(), model_->OptionString());
  RefreshOwner();
  TStyleForm::accept();
}

}  // namespace pixtrel

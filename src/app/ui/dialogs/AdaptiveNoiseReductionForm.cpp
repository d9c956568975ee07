#include "app/ui/dialogs/AdaptiveNoiseReductionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"

namespace pixtrel {

namespace {

constexpr char kClassName[] = "TAdaptiveNoiseReductionForm";
constexpr size_t kRevisionParameter = 3;  // a hidden fourth parameter: the state of the boxes

const TParameterSpec& Parameter(std::string_view name) {
  return CommandParameter(TCommandId::AdaptiveNoiseReduction, name);
}

const TParameterSpec& RowSpec(size_t index) { return Parameter(TAdaptiveNoiseReductionDialogModel::kRows[index]); }

QString LabelOf(std::string_view name) { return ParameterLabel(Parameter(name)); }

}  // namespace

TAdaptiveNoiseReductionForm::TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner,
                                                         std::function<void()> refreshOwner)
    : TAdaptiveNoiseReductionForm(
          target, owner, std::move(refreshOwner),
          std::make_shared<TAdaptiveNoiseReductionDialogModel>(target.PixelFormat() == TPixelFormat::Bgr24)) {}

TAdaptiveNoiseReductionForm::TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner,
                                                         std::function<void()> refreshOwner,
                                                         std::shared_ptr<TAdaptiveNoiseReductionDialogModel> model)
    : TImageManipulationBaseForm(
          "Adaptive noise reduction", kClassName,
          {PreviewParameter(RowSpec(0)), PreviewParameter(RowSpec(1)), PreviewParameter(RowSpec(2)), {"", 0, 1e9, 0}},
          [model](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                  const std::atomic<bool>& abort) { model->Preview(original, dest, params, abort); },
          true, target, owner, std::move(refreshOwner)),
      model_(std::move(model)) {
  if (auto options = RememberedExtraText(kClassName)) model_->LoadOptionString(*options);
  BuildControls();
  ShowModel();
}

void TAdaptiveNoiseReductionForm::BuildControls() {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  const TParameterSpec& method = Parameter("method");
  auto* group = new QGroupBox(LabelOf("method"));
  group->setObjectName("FilterTypeGroup");
  auto* types = new QHBoxLayout(group);
  pyramidButton_ = new QRadioButton(ChoiceCaption(method.choices[kAdaptivePyramid]));
  gaussButton_ = new QRadioButton(ChoiceCaption(method.choices[kAdaptiveGauss]));
  types->addWidget(pyramidButton_);
  types->addWidget(gaussButton_);
  doubleSizeBox_ = new QCheckBox(LabelOf("double-size"));
  doubleSizeBox_->setObjectName("DoubleSizeCheckBox");
  grid->addWidget(group, 3, 0, 1, 2);
  grid->addWidget(doubleSizeBox_, 3, 2);
  grid->addWidget(buttons, 4, 0, 1, 3);

  pyramidButton_->setChecked(Model().Method() == 0);
  gaussButton_->setChecked(Model().Method() != 0);
  doubleSizeBox_->setChecked(Model().DoubleSize());
  connect(pyramidButton_, &QRadioButton::toggled, this, [this](bool pyramid) {
    Model().SetMethod(pyramid ? 0 : 1);
    ShowModel();
  });
  connect(doubleSizeBox_, &QCheckBox::toggled, this, [this](bool checked) {
    Model().SetDoubleSize(checked);
    ShowModel();
  });
  const bool color = Model().ChromaEnabled();
  RowSlider(2)->setEnabled(color);
  RowEdit(2)->setEnabled(color);
  if (!color) ShowValue(2, 0);
}

void TAdaptiveNoiseReductionForm::ShowModel() {
  const TParameterSpec& window = RowSpec(0);
  ConfigureRow(0, PreviewParameter(window), window.minimum, Model().WindowEditMaximum(), 0, Param(0));
  ConfigureRow(1, RowSpec(1), Param(1));
  ConfigureRow(2, RowSpec(2), Model().ChromaEnabled() ? Param(2) : 0);
  // A window the pyramid cannot use is brought into its range.
  if (Param(0) > Model().WindowEditMaximum()) Controller().SetParam(0, Model().WindowEditMaximum());
  doubleSizeBox_->setEnabled(Model().DoubleSizeEnabled());
  revision_ += 1;
  Controller().SetParam(kRevisionParameter, revision_);
}

void TAdaptiveNoiseReductionForm::StoreInto(TParameterValues& values) {
  model_->StoreInto(Controller().Params(), values);
}

void TAdaptiveNoiseReductionForm::accept() {
  // The preview goes; the operation itself runs once more from the values.
  Controller().Cancel();
  RememberParameters(kClassName, Controller().Params(), model_->OptionString());
  RefreshOwner();
  TStyleForm::accept();
}

}  // namespace pixtrel

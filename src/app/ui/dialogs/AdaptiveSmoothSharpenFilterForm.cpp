/*
 * Builds the adaptive smooth/sharpen preview dialog on the base parameter form, with three value
 * rows, a hidden revision parameter and a "Show edges" box. The shared model drives the preview
 * lambda and holds the edge-display flag. Checking the box turns edge display on, starts a
 * single-shot timer and schedules a preview; the timer's timeout turns it off and schedules
 * another, so the edge map appears only for the model's interval. The OK button is enabled by the
 * model's judgement of the smooth and sharpen edits, and OK stops the timer before cancelling,
 * remembering and refreshing.
 */
#include "app/ui/dialogs/AdaptiveSmoothSharpenFilterForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSlider>

#include "app/operations/catalogue/RememberedParameters.h"

namespace pixtrel {

namespace {

constexpr char kClassName[] = "TAdaptiveSmoothSharpenFilterForm";
// The index must match the fourth, hidden entry in the row list; its value only counts
// edge-display changes.
constexpr size_t kRevisionParameter = 3;  // a hidden fourth parameter: the edge display
using TModel = TAdaptiveSmoothSharpenDialogModel;

}  // namespace

TAdaptiveSmoothSharpenFilterForm::TAdaptiveSmoothSharpenFilterForm(TLinearBitmap& target, QWidget* owner,
                                                                   std::function<void()> refreshOwner)
    : TAdaptiveSmoothSharpenFilterForm(target, owner, std::move(refreshOwner), std::make_shared<TModel>()) {}

TAdaptiveSmoothSharpenFilterForm::TAdaptiveSmoothSharpenFilterForm(TLinearBitmap& target, QWidget* owner,
                                                                   std::function<void()> refreshOwner,
                                                                   std::shared_ptr<TModel> model)
    : TImageManipulationBaseForm(
          "Smooth/sharpen", kClassName,
          {{"Smooth:", 0, 8, TModel::kDefaultSmooth},
           {"Sharpen:", 0, 100, TModel::kDefaultSharpen},
           {"Edge detection:", 0, 10, TModel::kDefaultEdgeDetection},
           {"", 0, 1e9, 0}},
          [model](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                  const std::atomic<bool>&) { model->Preview(original, dest, params); },
          false, target, owner, std::move(refreshOwner)),
      model_(std::move(model)) {
  if (auto options = RememberedExtraText(kClassName)) model_->LoadOptionString(*options);
  // The sliders keep their 0 to 8, 0 to 100 and 0 to 10 ranges, while all three edits share
  // TModel::kEditMaximum with two decimals.
  ConfigureRow(0, {"Smooth:", 0, 8, TModel::kDefaultSmooth}, 0, TModel::kEditMaximum, 2, Param(0));
  ConfigureRow(1, {"Sharpen:", 0, 100, TModel::kDefaultSharpen}, 0, TModel::kEditMaximum, 2, Param(1));
  ConfigureRow(2, {"Edge detection:", 0, 10, TModel::kDefaultEdgeDetection}, 0, TModel::kEditMaximum, 2, Param(2));
  RowEdit(0)->setToolTip("Smooth between edges");
  RowSlider(0)->setToolTip("Smooth between edges");
  RowEdit(1)->setToolTip("Sharpen edges");
  RowSlider(1)->setToolTip("Sharpen edges");

  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  // UpdateOkButton dereferences this pointer, so it is taken before the first call to that method
  // at the end of the constructor.
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  showEdgesBox_ = new QCheckBox("&Show edges");
  showEdgesBox_->setObjectName("ShowEdgesCheckBox");
  showEdgesBox_->setChecked(model_->ShowEdgesChecked());
  grid->addWidget(showEdgesBox_, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);

  // The timer is single-shot, so each check of the box produces one timeout, which ends the edge
  // display.
  edgeDisplayTimer_.setSingleShot(true);
  connect(&edgeDisplayTimer_, &QTimer::timeout, this, [this] {
    model_->SetEdgeDisplay(false);
    SchedulePreview();
  });
  connect(showEdgesBox_, &QCheckBox::toggled, this, [this](bool checked) {
    model_->SetShowEdgesChecked(checked);
    // Unchecking the box schedules no preview itself. A timer that is already running still fires
    // and turns the edge display off.
    if (checked) {
      model_->SetEdgeDisplay(true);
      edgeDisplayTimer_.start(TModel::kEdgeDisplayMilliseconds);
      SchedulePreview();
    }
    UpdateOkButton();
  });
  // Only the smooth and sharpen edits (rows 0 and 1) feed the OK check; the edge detection row
  // does not.
  for (size_t i = 0; i < 2; ++i) connect(RowEdit(i), &QDoubleSpinBox::valueChanged, this, [this] { UpdateOkButton(); });
  UpdateOkButton();
}

void TAdaptiveSmoothSharpenFilterForm::SchedulePreview() {
  // Raising the hidden parameter is how a change of the model's edge flag, which is not a row
  // value, reaches the preview.
  revision_ += 1;
  Controller().SetParam(kRevisionParameter, revision_);
}

void TAdaptiveSmoothSharpenFilterForm::UpdateOkButton() {
  // The value edits only ever hold numbers within their range.
  okButton_->setEnabled(model_->OkEnabled(true, RowEdit(0)->value(), RowEdit(1)->value()));
}

void TAdaptiveSmoothSharpenFilterForm::StoreInto(TParameterValues& values) {
  model_->StoreInto(Controller().Params(), values);
}

void TAdaptiveSmoothSharpenFilterForm::accept() {
  // The timer is stopped first so that its timeout cannot schedule a preview after the cancel.
  edgeDisplayTimer_.stop();
  Controller().Cancel();
  RememberParameters(kClassName, Controller().Params(), model_->OptionString());
  RefreshOwner();
  TStyleForm::accept();
}

}  // namespace pixtrel

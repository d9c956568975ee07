/*
 * Connects the preview dialogs' widgets to TPreviewController. Each parameter row pairs a 0..1000
 * track bar with a spin box, and both report edits to the controller. A single-shot Qt timer
 * drives the controller's OnTimer. The worker's completion is re-posted to the main thread, where
 * OnWorkerDone repaints the owner and reports errors. The constructor creates the controller
 * before the rows and shows the target last, so the rows start with the controller's values.
 */
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "base/Arithmetic.h"

namespace pixtrel {

// The track-bar span comes from SliderRange and not from the spec's own range, so the edit's range
// (set by ConfigureRow) can differ from it.
TPreviewParameter PreviewParameter(const TParameterSpec& spec) {
  const TSliderRange slider = SliderRange(spec);
  return {ParameterLabel(spec), slider.minimum, slider.maximum, spec.defaultValue};
}

TImageManipulationBaseForm::TImageManipulationBaseForm(const QString& caption, std::string className,
                                                       std::vector<TPreviewParameter> parameters, TPreviewFilter filter,
                                                       bool abortable, TLinearBitmap& target, QWidget* owner,
                                                       std::function<void()> refreshOwner)
    : TStyleForm(owner),
      parameters_(std::move(parameters)),
      owner_(owner),
      hadOwner_(owner != nullptr),
      refreshOwner_(std::move(refreshOwner)) {
  setWindowTitle(caption);
  // Single-shot: each Start from the controller yields at most one OnTimer call.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { controller_->OnTimer(); });
  // The worker thread only posts its completion; the dialog handles it on the main thread,
  // and a completion arriving after the dialog is gone is dropped with it.
  worker_ = std::make_unique<TPreviewThreadWorker>([this] {
    QMetaObject::invokeMethod(
        this, [this] { OnWorkerDone(); }, Qt::QueuedConnection);
  });
  // The rows' defaults, in row order, become the controller's starting values.
  std::vector<double> defaults;
  for (const TPreviewParameter& parameter : parameters_) defaults.push_back(parameter.defaultValue);
  controller_ = std::make_unique<TPreviewController>(std::move(className), defaults, std::move(filter), timerAdapter_,
                                                     *worker_, abortable);

  // Passing this makes the grid the dialog's layout, which AddRow fetches through layout(); it
  // must exist before the rows are added.
  auto* layout = new QGridLayout(this);
  // Only the first three parameters get widgets, so the loops over edits_ touch only those rows.
  for (size_t i = 0; i < parameters_.size() && i < 3; ++i) AddRow(i, parameters_[i]);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* reset = buttons->addButton("&Reset", QDialogButtonBox::ResetRole);
  QPushButton* original = buttons->addButton("&Original", QDialogButtonBox::ActionRole);
  original->setObjectName("OriginalButton");
  original->setToolTip("Hold button to show original");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(reset, &QPushButton::clicked, this, [this] {
    controller_->Reset();
    // ShowValue sets updating_, so showing the restored values does not send each one back through
    // SetParam.
    for (size_t i = 0; i < edits_.size(); ++i) ShowValue(i, controller_->Param(i));
  });
  // While Original is held down the controller shows the unprocessed image; releasing it returns
  // to the preview.
  connect(original, &QPushButton::pressed, this, [this] {
    controller_->ShowOriginal();
    RefreshOwner();
  });
  connect(original, &QPushButton::released, this, [this] { controller_->ReleaseOriginal(); });
  // The button box always sits at grid row 3, under the three possible parameter rows.
  layout->addWidget(buttons, 3, 0, 1, 3);

  controller_->Show(target);
  // The edits show the controller's values, which may differ from the defaults passed in.
  for (size_t i = 0; i < edits_.size(); ++i) ShowValue(i, controller_->Param(i));
}

TImageManipulationBaseForm::~TImageManipulationBaseForm() {
  // Stopping the timer and waiting for the worker comes first because the members are destroyed
  // after this body, the controller before the worker it refers to.
  timer_.stop();
  worker_->Wait();
}

void TImageManipulationBaseForm::AddRow(size_t index, const TPreviewParameter& parameter) {
  auto* layout = static_cast<QGridLayout*>(this->layout());
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(0, 1000);
  slider->setSingleStep(10);
  slider->setPageStep(100);
  auto* edit = new QDoubleSpinBox;
  edit->setDecimals(2);
  edit->setRange(parameter.minimum, parameter.maximum);
  auto* label = new QLabel(parameter.label);
  layout->addWidget(label, int(index), 0);
  labels_.push_back(label);
  layout->addWidget(slider, int(index), 1);
  layout->addWidget(edit, int(index), 2);
  sliders_.push_back(slider);
  edits_.push_back(edit);
  connect(slider, &QSlider::valueChanged, this, [this, index](int position) {
    if (updating_) return;
    const TPreviewParameter& current = parameters_[index];  // rows may be reconfigured
    // Example: for a range of 0 to 50, position 250 gives 0 + 0.25 * 50 = 12.5.
    const double value = current.minimum + position / 1000.0 * (current.maximum - current.minimum);
    ShowValue(index, value);
    controller_->SetParam(index, value);
  });
  connect(edit, &QDoubleSpinBox::valueChanged, this, [this, index](double value) {
    if (updating_) return;
    // ShowValue also moves the track bar to match the typed value.
    ShowValue(index, value);
    controller_->SetParam(index, value);
  });
}

void TImageManipulationBaseForm::ShowValue(size_t index, double value) {
  const TPreviewParameter& parameter = parameters_[index];
  const double span = parameter.maximum - parameter.minimum;
  updating_ = true;
  edits_[index]->setValue(value);
  // This is the inverse of the slider mapping: 12.5 in 0 to 50 gives position 250. A zero span
  // leaves the track bar where it is instead of dividing by zero.
  if (span > 0) sliders_[index]->setValue(RoundToInt((value - parameter.minimum) / span * 1000));
  updating_ = false;
}

void TImageManipulationBaseForm::ConfigureRow(size_t index, const TPreviewParameter& parameter, double editMinimum,
                                              double editMaximum, int32_t decimals, double value) {
  // at() throws for an index without widgets, that is, beyond the third row or beyond the
  // parameters given.
  parameters_.at(index) = parameter;
  labels_.at(index)->setText(parameter.label);
  // Changing the decimals or range can clamp the edit and emit valueChanged; updating_ keeps that
  // out of the controller.
  updating_ = true;
  edits_.at(index)->setDecimals(decimals);
  edits_.at(index)->setRange(editMinimum, editMaximum);
  updating_ = false;
  // The new value is only displayed; the controller's own value for the row is not changed here.
  ShowValue(index, value);
}

void TImageManipulationBaseForm::ConfigureRow(size_t index, const TParameterSpec& spec, double value) {
  ConfigureRow(index, PreviewParameter(spec), spec.minimum, spec.maximum, EditDecimals(spec), value);
}

void TImageManipulationBaseForm::ShowRow(size_t index, bool shown) {
  labels_.at(index)->setVisible(shown);
  sliders_.at(index)->setVisible(shown);
  edits_.at(index)->setVisible(shown);
}

void TImageManipulationBaseForm::RefreshOwner() {
  // The owner window may have been closed while the dialog waited for its worker.
  if (refreshOwner_ && (owner_ || !hadOwner_)) refreshOwner_();
}

void TImageManipulationBaseForm::OnWorkerDone() {
  controller_->OnWorkerDone();
  RefreshOwner();
  // An error is reported only when no newer run is pending, which would replace this result.
  if (!controller_->ErrorText().empty() && !controller_->RestartPending())
    ShowMessage(QString::fromStdString(controller_->ErrorText()), this);
}

void TImageManipulationBaseForm::accept() {
  try {
    // If Accept throws, the dialog stays open and the owner is not repainted.
    controller_->Accept();
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);  // the dialog stays open
    return;
  }
  RefreshOwner();
  TStyleForm::accept();
}

void TImageManipulationBaseForm::reject() {
  // Cancel comes before the repaint so that the owner draws what the controller leaves after
  // cancelling.
  controller_->Cancel();
  RefreshOwner();
  TStyleForm::reject();
}

bool RunPreviewDialog(TImageManipulationBaseForm& form, const TLinearBitmap& target) {
  // With no image the dialog is never shown.
  if (!target.HasImage()) return false;
  return form.exec() == QDialog::Accepted;
}

}  // namespace pixtrel

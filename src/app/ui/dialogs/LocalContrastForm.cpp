/*
 * Runs the local contrast dialog on the base manipulation form: three slider rows plus a method
 * group, two gamma edits and an edge strength, all written into the controller by index. Every
 * preview shares one TLocalContrastPreview, so the filter built for the original is reused under
 * its mutex and later previews only apply new settings. Method changes go through SetMethod and
 * ShowControls, which choose the controls that are shown or enabled; showing_ stops their refilled
 * values from being written back. A right press on the Original button shows one of the filter's
 * envelopes, alternating between the two, until the button is released.
 */
#include "app/ui/dialogs/LocalContrastForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <mutex>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/dialogs/LocalContrastDialogModel.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "base/Arithmetic.h"
#include "processing/tone/LocalContrast.h"

namespace pixtrel {

// The filter the previews share: made on the first preview for the dialog's original and kept,
// with its maps, until the dialog goes.
struct TLocalContrastPreview {
  // Held while the filter is built or applied and while its envelopes are read.
  std::mutex Lock;
  // Handed to the filter when it is built; the form's constructor sets it.
  std::optional<TPixelRect> Selection;
  // Records which bitmap Filter was built for; it is only compared by address.
  const TLinearBitmap* Original = nullptr;
  std::unique_ptr<TLocalContrastFilter> Filter;
};

namespace {

constexpr char kClassName[] = "TRetinexFilterForm";

TPreviewFilter LocalContrastFilter(std::shared_ptr<TLocalContrastPreview> preview) {
  // Each preview turns the values into the command's parameter values, builds the filter only if
  // none exists or the original's address changed, then applies it to dest. The lock is held
  // through both steps, so envelope readers only see a finished filter.
  return [preview](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                   const std::atomic<bool>&) {
    // The same settings the operation takes from its parameters.
    TParameterValues values(CommandRow(TCommandId::IncreaseLocalContrast).parameters);
    StoreLocalContrastValues(params, values);
    std::lock_guard<std::mutex> guard(preview->Lock);
    if (preview->Original != &original || !preview->Filter) {
      // A different original needs new maps, so the old filter is replaced.
      preview->Filter = std::make_unique<TLocalContrastFilter>(original, preview->Selection);
      preview->Original = &original;
    }
    preview->Filter->Apply(LocalContrastSettingsFrom(values), dest);
  };
}

// Specs by dialog value index, through the names in kLocalContrastParameters.
const TParameterSpec& DialogValueSpec(size_t index) {
  return CommandParameter(TCommandId::IncreaseLocalContrast, kLocalContrastParameters[index]);
}

// The three rows, then the values of the controls beside them (their rows stay hidden).
std::vector<TPreviewParameter> LocalContrastParameters(bool color) {
  std::vector<TPreviewParameter> parameters;
  for (size_t i = 0; i < kLocalContrastValueCount; ++i) parameters.push_back(PreviewParameter(DialogValueSpec(i)));
  TPreviewParameter& method = parameters[kLocalContrastMethod];
  // The default method goes through LocalContrastDialogMethod with the image's colour kind, so the
  // default fits this image.
  method.defaultValue = LocalContrastDialogMethod(RoundToInt(method.defaultValue), color);
  return parameters;
}

}  // namespace

// Creates the shared preview state here so the same object reaches both the base form's filter and
// preview_.
TLocalContrastForm::TLocalContrastForm(TLinearBitmap& target, std::optional<TPixelRect> selection, QWidget* owner,
                                       std::function<void()> refreshOwner)
    : TLocalContrastForm(target, selection, owner, std::move(refreshOwner), std::make_shared<TLocalContrastPreview>()) {
}

TLocalContrastForm::TLocalContrastForm(TLinearBitmap& target, std::optional<TPixelRect> selection, QWidget* owner,
                                       std::function<void()> refreshOwner,
                                       std::shared_ptr<TLocalContrastPreview> preview)
    : TImageManipulationBaseForm("Increases local contrast", kClassName,
                                 LocalContrastParameters(target.PixelFormat() == TPixelFormat::Bgr24),
                                 LocalContrastFilter(preview), true, target, owner, std::move(refreshOwner)),
      preview_(std::move(preview)),
      color_(target.PixelFormat() == TPixelFormat::Bgr24) {
  // The filter reads this when it is first built.
  preview_->Selection = selection;
  // The edits accept more than their track bars span.
  for (size_t i = 0; i < 3; ++i) ConfigureRow(i, DialogValueSpec(i), Param(i));
  // The second row's value is a percentage of the image diagonal.
  RowLabel(1)->setToolTip("% of image diagonal length");
  BuildControls();
  // Normalizes the stored method for this image and fills the side controls.
  SetMethod(RoundToInt(Param(kLocalContrastMethod)));
}

// Adds the method group on grid row 4, the gamma edits on row 5, the edge strength on row 6 and
// the hint on row 7, moves the button box to row 8, then wires everything.
void TLocalContrastForm::BuildControls() {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();

  const TParameterSpec& method = DialogValueSpec(kLocalContrastMethod);
  auto* methods = new QGroupBox(ParameterLabel(method));
  methods->setObjectName("MethodGroup");
  auto* methodLayout = new QGridLayout(methods);
  methodGroup_ = new QButtonGroup(this);
  // Four radio buttons in two columns, ids 0 and 1 in the first and 2 and 3 in the second; a
  // button's id is the method value it sets.
  for (int32_t i = 0; i < 4; ++i) {
    methodButtons_[static_cast<size_t>(i)] = new QRadioButton(ChoiceCaption(method.choices[size_t(i)]));
    methodGroup_->addButton(methodButtons_[static_cast<size_t>(i)], i);
    methodLayout->addWidget(methodButtons_[static_cast<size_t>(i)], i % 2, i / 2);
  }
  grid->addWidget(methods, 4, 0, 1, 3);

  gammaGroup_ = new QWidget;
  gammaGroup_->setObjectName("GammaAdjustGroup");
  auto* gammaLayout = new QGridLayout(gammaGroup_);
  gammaLayout->setContentsMargins(0, 0, 0, 0);
  // The gamma edits hold whole numbers, so the spec's bounds and step are rounded.
  auto gammaEdit = [](const char* name, const TParameterSpec& spec) {
    auto* edit = new QSpinBox;
    edit->setObjectName(name);
    edit->setRange(RoundToInt(spec.minimum), RoundToInt(spec.maximum));
    edit->setSingleStep(RoundToInt(spec.step));
    return edit;
  };
  const TParameterSpec& low = DialogValueSpec(kLocalContrastLowGamma);
  const TParameterSpec& high = DialogValueSpec(kLocalContrastHighGamma);
  lowGamma_ = gammaEdit("LowGammaEdit", low);
  highGamma_ = gammaEdit("HighGammaEdit", high);
  gammaLayout->addWidget(new QLabel(ParameterLabel(low)), 0, 0);
  gammaLayout->addWidget(lowGamma_, 0, 1);
  gammaLayout->addWidget(new QLabel(ParameterLabel(high)), 1, 0);
  gammaLayout->addWidget(highGamma_, 1, 1);
  grid->addWidget(gammaGroup_, 5, 0, 1, 3);

  const TParameterSpec& edge = DialogValueSpec(kLocalContrastEdgeStrength);
  edgeLabel_ = new QLabel(ParameterLabel(edge));
  edgeLabel_->setObjectName("EdgeDetectLabel");
  edgeStrength_ = new QDoubleSpinBox;
  edgeStrength_->setObjectName("EdgeDetectStrengthEdit");
  edgeStrength_->setToolTip("Strength");
  edgeStrength_->setRange(edge.minimum, edge.maximum);
  edgeStrength_->setSingleStep(1);
  grid->addWidget(edgeLabel_, 6, 0);
  grid->addWidget(edgeStrength_, 6, 2);

  rectHint_ = new QLabel("Brightness will be retained in a rectangular selection.");
  rectHint_->setObjectName("RectHintLabel");
  grid->addWidget(rectHint_, 7, 0, 1, 3);
  grid->addWidget(buttons, 8, 0, 1, 3);
  // The right button on "&Original" shows the envelopes (the button itself reacts to the left).
  originalButton_ = findChild<QPushButton*>("OriginalButton");
  if (originalButton_ != nullptr) originalButton_->installEventFilter(this);

  connect(methodGroup_, &QButtonGroup::idClicked, this, [this](int method) { SetMethod(method); });
  // Writes a value only for user edits; while ShowControls refills the edits, showing_ keeps their
  // signals from echoing back.
  auto valueEdit = [this](size_t index) {
    return [this, index](double value) {
      if (!showing_) Controller().SetParam(index, value);
    };
  };
  connect(lowGamma_, &QSpinBox::valueChanged, this, valueEdit(kLocalContrastLowGamma));
  connect(highGamma_, &QSpinBox::valueChanged, this, valueEdit(kLocalContrastHighGamma));
  connect(edgeStrength_, &QDoubleSpinBox::valueChanged, this, valueEdit(kLocalContrastEdgeStrength));
  // "&Reset" also brings back the method and the gamma edits (the base resets every value).
  for (QPushButton* button : buttons->findChildren<QPushButton*>())
    if (button->text() == "&Reset") connect(button, &QPushButton::clicked, this, [this] { ShowControls(); });
}

// The clicked method is normalized for a colour or grey image before it is stored, so the button
// ShowControls checks follows the stored method, which may differ from the one clicked.
void TLocalContrastForm::SetMethod(int32_t method) {
  method = LocalContrastDialogMethod(method, color_);
  Controller().SetParam(kLocalContrastMethod, method);
  ShowControls();
}

void TLocalContrastForm::ShowControls() {
  // Set for the whole refill, so the value handlers ignore the signals it causes.
  showing_ = true;
  const int32_t method = LocalContrastDialogMethod(RoundToInt(Param(kLocalContrastMethod)), color_);
  methodButtons_[static_cast<size_t>(method)]->setChecked(true);
  lowGamma_->setValue(RoundToInt(Param(kLocalContrastLowGamma)));
  highGamma_->setValue(RoundToInt(Param(kLocalContrastHighGamma)));
  edgeStrength_->setValue(Param(kLocalContrastEdgeStrength));
  // LocalContrastControls decides from the method and colour kind which of the hint, gamma group,
  // edge strength and saturation row are usable.
  const TLocalContrastControls controls = LocalContrastControls(method, color_);
  rectHint_->setVisible(controls.RectHintShown);
  gammaGroup_->setVisible(controls.GammaGroupShown);
  edgeLabel_->setEnabled(controls.EdgeEnabled);
  edgeStrength_->setEnabled(controls.EdgeEnabled);
  RowLabel(2)->setEnabled(controls.SaturationEnabled);
  RowSlider(2)->setEnabled(controls.SaturationEnabled);
  RowEdit(2)->setEnabled(controls.SaturationEnabled);
  showing_ = false;
}

void TLocalContrastForm::StoreInto(TParameterValues& values) const {
  // Uses the same conversion as the preview filter, so the stored values give what the preview
  // showed.
  StoreLocalContrastValues(Controller().Params(), values);
}

void TLocalContrastForm::accept() {
  // The preview goes; the operation itself runs once more from the values, which the next
  // opening starts from.
  Controller().Cancel();
  RememberParameters(kClassName, Controller().Params(), "");
  RefreshOwner();
  TStyleForm::accept();
}

// Returns false without waiting when a preview holds the lock, or when no filter or no envelope
// exists yet; otherwise copies one envelope out under the lock, shows it and flips showHigh_ so
// the next press shows the other one.
bool TLocalContrastForm::ShowEnvelope() {
  TLinearBitmap picture;
  {
    // A preview holding the filter is computing: its maps are not ready to be read.
    std::unique_lock<std::mutex> lock(preview_->Lock, std::try_to_lock);
    if (!lock.owns_lock() || !preview_->Filter) return false;
    const TLocalContrastFilter& filter = *preview_->Filter;
    if (filter.LowEnvelope().Empty() || filter.HighEnvelope().Empty()) return false;
    (showHigh_ ? filter.HighEnvelope() : filter.LowEnvelope()).AssignTo(picture);
  }
  // Shown from the copy, outside the lock.
  Controller().ShowPicture(picture);
  showingEnvelope_ = true;
  showHigh_ = !showHigh_;
  RefreshOwner();
  return true;
}

void TLocalContrastForm::EndEnvelopeView() {
  // Only a shown envelope is released, so a release after a failed ShowEnvelope leaves the preview
  // as it is.
  if (!showingEnvelope_) return;
  showingEnvelope_ = false;
  Controller().ReleaseOriginal();
}

bool TLocalContrastForm::eventFilter(QObject* watched, QEvent* event) {
  // Right presses and releases on the Original button are consumed here; all other events, left
  // clicks on that button included, go to the base form.
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == originalButton_ && (press || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (press)
      ShowEnvelope();
    else
      EndEnvelopeView();
    return true;
  }
  return TImageManipulationBaseForm::eventFilter(watched, event);
}

int32_t TLocalContrastForm::EnvelopeRuns() const {
  // Waits for the lock, unlike ShowEnvelope; returns 0 until the first preview has built the
  // filter.
  std::lock_guard<std::mutex> guard(preview_->Lock);
  return preview_->Filter ? preview_->Filter->EnvelopeRuns() : 0;
}

}  // namespace pixtrel

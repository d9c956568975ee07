/*
 * Connects the spectrum editor model to the preview machinery. Pen presses and drags on the panel
 * go to the model, and the display is redrawn after each one. "&Preview" copies the model's
 * regions text into a shared, mutex-guarded block and bumps a hidden parameter so the controller
 * computes again. The filter reads that block on the worker thread and runs the frequency
 * command's handler on a copy. OK drops the preview, and the editor function hands the regions
 * back for the command to run.
 */
#include "app/ui/dialogs/FrequencyFilterForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/SpectrumPanel.h"
#include "app/ui/document/BitmapToQImage.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr size_t kRevisionParameter = 0;

QSpinBox* SpinBox(int minimum, int maximum, int value, const char* name) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setObjectName(name);
  return box;
}

}  // namespace

// The regions block is made here so that the filter lambda can capture the same shared pointer.
// The base class is constructed before regions_ exists, so the lambda cannot take it from the
// member.
TFrequencyFilterForm::TFrequencyFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TFrequencyFilterForm(target, owner, std::move(refreshOwner), std::make_shared<TPreviewRegions>()) {}

TFrequencyFilterForm::TFrequencyFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                           std::shared_ptr<TPreviewRegions> regions)
    : TImageManipulationBaseForm(
          "Frequency domain filter", "TFrequencyFilterForm", {{"", 0, 1e9, 0}},
          [regions](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                    const std::atomic<bool>&) {
            // Each computation starts from the command's default values and replaces only
            // "regions". It does so under the lock, because the main thread may be rewriting the
            // text.
            TParameterValues values(CommandRow(TCommandId::FrequencyDomainFilter).parameters);
            {
              const std::lock_guard lock(regions->mutex);
              values.SetText("regions", regions->text);
            }
            RunHandlerOnCopy(TCommandId::FrequencyDomainFilter, values, original, dest);
          },
          false, target, owner, std::move(refreshOwner)),
      model_(target),
      regions_(std::move(regions)) {
  // This row is only the revision counter that triggers a recomputation, never a value the user
  // edits, so it is not shown.
  HideRow(kRevisionParameter);
  auto* grid = static_cast<QGridLayout*>(layout());
  panel_ = new TSpectrumPanel;
  panel_->setObjectName("FreqPanel");
  grid->addWidget(panel_, 1, 0, 1, 3);
  grid->setRowStretch(1, 1);

  auto* controls = new QHBoxLayout;
  penSize_ = SpinBox(1, 1000, TFrequencyFilterDialogModel::kDefaultPenSize, "PenSizeEdit");
  viewScale_ = SpinBox(1, 20, TFrequencyFilterDialogModel::kDefaultViewScale, "ViewScaleEdit");
  previewButton_ = new QPushButton("&Preview");
  previewButton_->setObjectName("PreviewButton");
  previewButton_->setVisible(owner != nullptr);
  controls->addWidget(new QLabel("Pen size:"));
  controls->addWidget(penSize_);
  controls->addWidget(new QLabel("View scale:"));
  controls->addWidget(viewScale_);
  controls->addStretch();
  controls->addWidget(previewButton_);
  grid->addLayout(controls, 2, 0, 1, 3);
  // The button box moves below the pen controls, into row 3.
  grid->addWidget(findChild<QDialogButtonBox*>(), 3, 0, 1, 3);

  // Twice as wide as high, as the half spectrum is when the image is square.
  resize(560, 420);
  ShowDisplay();
  connect(viewScale_, &QSpinBox::valueChanged, this, [this](int scale) {
    model_.SetViewScale(scale);
    ShowDisplay();
  });
  connect(panel_, &TSpectrumPanel::Pressed, this, [this](double x, double y) {
    model_.PenDown(x, y, panel_->width(), panel_->height(), penSize_->value());
    ShowDisplay();
  });
  connect(panel_, &TSpectrumPanel::Dragged, this, [this](double x, double y) {
    model_.PenMove(x, y, panel_->width(), panel_->height(), penSize_->value());
    ShowDisplay();
  });
  connect(previewButton_, &QPushButton::clicked, this, [this] { Preview(); });
}

void TFrequencyFilterForm::ShowDisplay() { panel_->SetImage(BitmapToQImage(model_.Display())); }

void TFrequencyFilterForm::Preview() {
  // If nothing has been drawn since the last preview, no new computation is scheduled.
  if (!model_.Modified()) return;
  {
    const std::lock_guard lock(regions_->mutex);
    regions_->text = model_.RegionsText();
  }
  model_.MarkPreviewed();
  // Changing the hidden parameter is what makes the controller compute again; the filter never
  // reads the value itself.
  revision_ += 1;
  Controller().SetParam(kRevisionParameter, revision_);
}

void TFrequencyFilterForm::StoreInto(TParameterValues& values) const {
  values.SetText("regions", model_.RegionsText());
}

void TFrequencyFilterForm::accept() {
  // The preview goes; the command runs once more from the regions, through the dispatcher.
  Controller().Cancel();
  RefreshOwner();
  TStyleForm::accept();
}

bool EditFrequencyFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                         TParameterValues& values) {
  if (!image.HasImage()) return false;
  // An image narrower or lower than 2 pixels raises before the dialog opens, while an empty image
  // just returns false.
  if (image.Width() < 2 || image.Height() < 2) RaiseInvalidBitmapSize();
  TFrequencyFilterForm form(image, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  // No stroke: nothing to do, and no undo step for it.
  return !form.Model().Circles().empty();
}

}  // namespace pixtrel

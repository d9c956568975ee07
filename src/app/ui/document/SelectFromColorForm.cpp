/*
 * Runs the colour selection dialog. The constructor saves the current selection rectangle and any
 * mask, records one undo step, then computes once. Recompute writes the pixels near the colour
 * into the document's mask, switches it to mask selection and refreshes the window. Slider moves
 * restart a single-shot timer, while changes of method or colour recompute at once. Accept applies
 * a pending slider change first; reject restores what was saved and drops the undo step.
 */
#include "app/ui/document/SelectFromColorForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "app/document/UndoCommands.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/WaitCursor.h"

namespace pixtrel {

namespace {

// The method chosen last, for the rest of the session.
int lastMethod = 0;

}  // namespace

TSelectFromColorForm::TSelectFromColorForm(TPlainImageWindow& window, TColor color, QWidget* parent)
    : TStyleForm(parent),
      window_(window),
      color_(new TColorPanel(color)),
      method_(new QComboBox),
      distance_(new QSlider(Qt::Horizontal)),
      pause_(new QTimer(this)) {
  setObjectName("SelectFromColorForm");
  setWindowTitle("Selection from color");
  color_->setObjectName("ColorPanel");
  method_->setObjectName("MethodBox");
  method_->addItems({"RGB", "RGB squared", "Chrominance", "Hue", "Hue+saturation"});
  // The index is set before the signals are connected, so this does not trigger a Recompute.
  method_->setCurrentIndex(lastMethod);
  distance_->setObjectName("DistanceBar");
  distance_->setRange(0, 255);
  distance_->setPageStep(16);
  pause_->setSingleShot(true);
  pause_->setInterval(200);
  auto* fields = new QFormLayout;
  fields->addRow("Color:", color_);
  fields->addRow("Method:", method_);
  fields->addRow("Maximum distance from color:", distance_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  QPushButton* ok = nullptr;
  layout->addWidget(OkCancelButtons(this, ok));
  connect(pause_, &QTimer::timeout, this, &TSelectFromColorForm::Recompute);
  // Each slider change restarts the 200 ms timer: a drag from 10 to 40 computes only once, after
  // the last move.
  connect(distance_, &QSlider::valueChanged, pause_, qOverload<>(&QTimer::start));
  connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
    lastMethod = index;
    Recompute();
  });
  connect(color_, &TColorPanel::ColorChosen, this, &TSelectFromColorForm::Recompute);

  TImageDocument& document = window_.Document();
  keptSelection_ = document.Selection();
  if (document.HasMaskSelection()) keptMask_ = document.GetSelectionMask();
  // The step is recorded before the first Recompute overwrites the mask.
  recorded_ = RecordUndoStep(document, "Select from colors...", true);
  Recompute();
}

void TSelectFromColorForm::Recompute() {
  // Stopping the timer keeps a pending tick from computing the same result again.
  pause_->stop();
  TWaitCursor wait;
  TImageDocument& document = window_.Document();
  // The combo box index is cast straight to TColorDistance, so the item order must follow that
  // enum's order.
  SelectByColor(document.Image(), color_->Color(), static_cast<TColorDistance>(method_->currentIndex()),
                distance_->value(), document.GetSelectionMask());
  document.SelectMask();
  window_.Refresh();
}

void TSelectFromColorForm::accept() {
  // A slider change still waiting on the timer is applied before the dialog closes.
  if (pause_->isActive()) Recompute();
  TStyleForm::accept();
}

void TSelectFromColorForm::reject() {
  TImageDocument& document = window_.Document();
  // The saved mask is moved back only when the old selection was a mask.
  if (keptMask_) document.GetSelectionMask() = std::move(*keptMask_);
  document.SetSelection(keptSelection_);
  // The undo step is dropped only if recording it succeeded.
  if (recorded_) document.DropUndo();
  window_.Refresh();
  TStyleForm::reject();
}

}  // namespace pixtrel

/*
 * Builds the colour model list and the grey palette box, and restores both from a static record of
 * the last accepted choices. accept stores the choices again before closing.
 */
#include "app/ui/dialogs/SplitColorPlanesForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {

// The choices confirmed last during this run.
struct TRememberedSplit {
  // Row of the model list, converted to and from TSplitModel.
  int model = 0;
  bool grayPalette = false;
};
TRememberedSplit& Remembered() {
  static TRememberedSplit remembered;
  return remembered;
}

}  // namespace

TSplitColorPlanesForm::TSplitColorPlanesForm(QWidget* parent)
    : TStyleForm(parent), models_(new QListWidget), grayPalette_(new QCheckBox(tr("Display with &grayscale palette"))) {
  setObjectName("TSplitColorPlanesForm");
  setWindowTitle(tr("Split color planes"));
  models_->setObjectName("ModelList");
  for (int32_t i = 0; i < kSplitModelCount; ++i)
    models_->addItem(ToQt(std::string(SplitModelName(static_cast<TSplitModel>(i)))));
  models_->setCurrentRow(Remembered().model);
  grayPalette_->setObjectName("GrayPaletteBox");
  grayPalette_->setChecked(Remembered().grayPalette);
  auto* label = new QLabel(tr("&Select color model"));
  label->setBuddy(models_);
  QPushButton* ok = nullptr;
  QDialogButtonBox* buttons = OkCancelButtons(this, ok);
  // A double-click also goes through the accept override, so that choice is remembered too.
  connect(models_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(models_);
  layout->addWidget(grayPalette_);
  layout->addWidget(buttons);
}

TSplitModel TSplitColorPlanesForm::Model() const {
  // currentRow is -1 when nothing is selected; max maps that to the first model, 0.
  return static_cast<TSplitModel>(std::max(0, models_->currentRow()));
}

bool TSplitColorPlanesForm::GrayPalette() const { return grayPalette_->isChecked(); }

void TSplitColorPlanesForm::accept() {
  Remembered() = {static_cast<int>(Model()), GrayPalette()};
  TStyleForm::accept();
}

}  // namespace pixtrel

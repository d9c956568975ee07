/*
 * Builds the Rotate dialog over TRotateDialogModel: direction buttons, four angle choices with an
 * editable angle for the free one, and a background color panel. User changes go to the model.
 * ShowModel then sets every widget from the model while showing_ is set, so the toggled signals it
 * provokes are ignored. OK is enabled, and accept() goes ahead, only while the model allows it.
 */
#include "app/ui/dialogs/RotateForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TRotateForm::TRotateForm(TColor background, const TSelectionRect& selection, QWidget* parent)
    : TStyleForm(parent),
      model_(background, selection),
      angleEdit_(NamedEdit("AngleEdit")),
      colorPanel_(new TColorPanel(background)) {
  using D = TRotateDialogModel::TDirection;
  using C = TRotateDialogModel::TChoice;
  setObjectName("RotateDialog");
  setWindowTitle("Rotate");

  auto* directionBox = new QGroupBox("Direction");
  directionBox->setObjectName("DirectionBox");
  auto* directionLayout = new QVBoxLayout(directionBox);
  const char* directionCaptions[] = {"Left", "Right"};
  for (int32_t i = 0; i < 2; ++i) {
    directions_[i] = new QRadioButton(directionCaptions[i]);
    directionLayout->addWidget(directions_[i]);
    connect(directions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // Only the newly checked button reports, and never while ShowModel is setting the buttons.
      if (on && !showing_) model_.SetDirection(static_cast<D>(i));
    });
  }

  auto* angleBox = new QGroupBox("Angle");
  angleBox->setObjectName("AngleBox");
  auto* angleLayout = new QGridLayout(angleBox);
  const char* angleCaptions[] = {"90°", "180°", "270°", "Free:"};
  for (int32_t i = 0; i < 4; ++i) {
    choices_[i] = new QRadioButton(angleCaptions[i]);
    angleLayout->addWidget(choices_[i], i, 0);
    // Choosing an angle can change the angle text and whether OK is allowed, so all widgets are
    // refreshed from the model.
    connect(choices_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on || showing_) return;
      model_.Choose(static_cast<C>(i));
      ShowModel();
    });
  }
  // The edit goes in the row of the Free choice, since the choices are laid out with their index
  // as the row.
  angleLayout->addWidget(angleEdit_, C::Free, 1);
  // setText does not emit textEdited, so the model's own angle text written by ShowModel does not
  // loop back.
  connect(angleEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.EditAngle(FromQt(text));
    ShowModel();
  });

  colorPanel_->setObjectName("ColorPanel");
  colorPanel_->setToolTip("Background color");
  connect(colorPanel_, &TColorPanel::ColorChosen, this, [this](TColor color) { model_.SetBackground(color); });

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(directionBox);
  boxes->addWidget(angleBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addWidget(colorPanel_);
  layout->addWidget(OkCancelButtons(this, ok_));
  ShowModel();
}

void TRotateForm::ShowModel() {
  showing_ = true;
  // Checking a button unchecks its sibling in the same box, because radio buttons sharing a parent
  // are exclusive. The two sets sit in different boxes, so they do not affect each other.
  directions_[model_.Direction()]->setChecked(true);
  choices_[model_.Choice()]->setChecked(true);
  const QString angle = ToQt(model_.AngleText());
  // Written only when different, so the cursor stays where the user is typing.
  if (angleEdit_->text() != angle) angleEdit_->setText(angle);
  ok_->setEnabled(model_.OkEnabled());
  showing_ = false;
}

void TRotateForm::accept() {
  // Refuses to close while the model rejects the values.
  if (!model_.OkEnabled()) return;
  model_.Accept();
  TStyleForm::accept();
}

}  // namespace pixtrel

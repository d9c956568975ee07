/*
 * Lays widgets over TResizeCanvasDialogModel: two size edits, a three-by-three grid of anchor
 * buttons and a background color panel. Each widget reports its changes straight to the model.
 * After a size edit, ShowModel asks the model whether OK may be enabled. accept() lets the model
 * take the values before the dialog closes.
 */
#include "app/ui/dialogs/ResizeCanvasForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TResizeCanvasForm::TResizeCanvasForm(int32_t width, int32_t height, QWidget* parent)
    : TStyleForm(parent), model_(width, height), xEdit_(NamedEdit("XEdit")), yEdit_(NamedEdit("YEdit")) {
  setObjectName("ResizeCanvasForm");
  setWindowTitle("Resize canvas");
  // The edits are filled before their handlers are connected, so this starting text is not fed
  // back to the model.
  xEdit_->setText(ToQt(model_.WidthText()));
  yEdit_->setText(ToQt(model_.HeightText()));
  connect(xEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.EditWidth(FromQt(text));
    ShowModel();
  });
  connect(yEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.EditHeight(FromQt(text));
    ShowModel();
  });
  auto* sizeGrid = new QGridLayout;
  sizeGrid->addWidget(new QLabel("&Width:"), 0, 0);
  sizeGrid->addWidget(xEdit_, 0, 1);
  sizeGrid->addWidget(new QLabel("&Height:"), 1, 0);
  sizeGrid->addWidget(yEdit_, 1, 1);
  // Ties each label's shortcut to its edit: row 0 is the width, row 1 the height.
  for (int32_t row = 0; row < 2; ++row)
    qobject_cast<QLabel*>(sizeGrid->itemAtPosition(row, 0)->widget())->setBuddy(row == 0 ? xEdit_ : yEdit_);

  auto* positionGroup = new QGroupBox("Position");
  positionGroup->setObjectName("PositionGroup");
  auto* positionGrid = new QGridLayout(positionGroup);
  // Anchor n sits at row n / 3, column n % 3; e.g. anchor 5 lands at row 1, column 2, the middle
  // of the right edge.
  for (int32_t anchor = 0; anchor < 9; ++anchor) {
    auto* button = new QRadioButton;
    button->setObjectName(QString("Position%1").arg(anchor));
    positionGrid->addWidget(button, anchor / 3, anchor % 3, Qt::AlignCenter);
    positions_[static_cast<size_t>(anchor)] = button;
    connect(button, &QRadioButton::toggled, this, [this, anchor](bool on) {
      // Only the button being switched on reports, so the one switching off sends nothing.
      if (on) model_.SetAnchor(anchor);
    });
  }
  // Checking the model's anchor fires the handler above, which sets the same anchor back.
  positions_[static_cast<size_t>(model_.Anchor())]->setChecked(true);

  colorPanel_ = new TColorPanel(model_.Background());
  colorPanel_->setObjectName("ColorPanel");
  colorPanel_->setToolTip("Background color");
  connect(colorPanel_, &TColorPanel::ColorChosen, this, [this](TColor color) { model_.SetBackground(color); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sizeGrid);
  layout->addWidget(positionGroup);
  layout->addWidget(colorPanel_);
  // OkCancelButtons fills ok_, which ShowModel needs, so it has to run before the first ShowModel.
  layout->addWidget(OkCancelButtons(this, ok_));
  ShowModel();
}

void TResizeCanvasForm::ShowModel() { ok_->setEnabled(model_.OkEnabled()); }

void TResizeCanvasForm::accept() {
  // Refuses to close while the model rejects the values, whichever path reached accept().
  if (!model_.OkEnabled()) return;
  model_.Accept();
  TStyleForm::accept();
}

}  // namespace pixtrel

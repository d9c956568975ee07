/*
 * Two dialogs, each a thin layer over its model. TResizeForm keeps four edits, pixels and percent
 * for each side, in step with TResizeDialogModel. A user edit goes to the model, then ShowModel
 * writes all four texts back from it. TRepeatImageForm passes the two repeat counts to
 * TRepeatDialogModel and shows the size that results. In both, OK is enabled only while the model
 * allows it.
 */
#include "app/ui/dialogs/ResizeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TResizeForm::TResizeForm(int32_t width, int32_t height, bool colorPalette, double gamma, QWidget* parent)
    : TStyleForm(parent), model_(width, height, colorPalette, gamma), aspect_(new QCheckBox), methods_(new QComboBox) {
  using F = TResizeDialogModel::TField;
  setObjectName("ResizeForm");
  setWindowTitle("Resize");
  // The loops below assume Width and Height are indices 0 and 1 and the percentages 2 and 3, so
  // side + 2 is the percent edit of the same side.
  edits_[F::Width] = NamedEdit("XEdit");
  edits_[F::Height] = NamedEdit("YEdit");
  edits_[F::WidthPercent] = NamedEdit("XProc");
  edits_[F::HeightPercent] = NamedEdit("YProc");
  auto* grid = new QGridLayout;
  const char* labels[] = {"&Width:", "&Height:"};
  for (int32_t side = 0; side < 2; ++side) {
    auto* label = new QLabel(labels[side]);
    label->setBuddy(edits_[side]);
    grid->addWidget(label, side, 0);
    grid->addWidget(edits_[side], side, 1);
    grid->addWidget(new QLabel("pixels"), side, 2);
    grid->addWidget(edits_[side + 2], side, 3);
    grid->addWidget(new QLabel("%"), side, 4);
  }
  // textEdited, unlike textChanged, is emitted only for user changes, so texts written by
  // ShowModel are not sent back.
  for (int32_t field = 0; field < 4; ++field)
    connect(edits_[field], &QLineEdit::textEdited, this,
            [this, field](const QString& text) { Edited(static_cast<F>(field), text); });

  aspect_->setObjectName("CheckBoxAspect");
  aspect_->setText(ToQt(model_.AspectCaption()));
  aspect_->setChecked(model_.KeepAspect());
  connect(aspect_, &QCheckBox::toggled, this, [this](bool checked) { model_.SetKeepAspect(checked); });

  methods_->setObjectName("MethodComboBox");
  for (const std::string& caption : model_.MethodCaptions()) methods_->addItem(ToQt(caption));
  // Set before the handler is connected, so the starting index is not reported back to the model.
  methods_->setCurrentIndex(model_.MethodIndex());
  connect(methods_, &QComboBox::currentIndexChanged, this, [this](int index) { model_.SetMethodIndex(index); });
  auto* methodLabel = new QLabel("Resampling &method:");
  methodLabel->setBuddy(methods_);
  auto* gammaLabel = new QLabel(ToQt(model_.GammaCaption()));
  gammaLabel->setObjectName("GammaLabel");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(aspect_);
  layout->addWidget(methodLabel);
  layout->addWidget(methods_);
  layout->addWidget(gammaLabel);
  layout->addWidget(OkCancelButtons(this, ok_));
  ShowModel();
  // Focus starts on the percent edit or the pixel edit, as the model decides. Its text is selected
  // so typing replaces it.
  QWidget* first = TResizeDialogModel::StartWithPercentage() ? edits_[F::WidthPercent] : edits_[F::Width];
  first->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
}

void TResizeForm::Edited(TResizeDialogModel::TField field, const QString& text) {
  // Skips notifications that arrive while ShowModel is writing texts.
  if (showing_) return;
  model_.Edit(field, FromQt(text));
  ShowModel();
}

void TResizeForm::ShowModel() {
  showing_ = true;
  for (int32_t field = 0; field < 4; ++field) {
    const QString text = ToQt(model_.Text(static_cast<TResizeDialogModel::TField>(field)));
    // Only changed texts are written, so an edit whose text the model left as typed keeps its
    // cursor.
    if (edits_[field]->text() != text) edits_[field]->setText(text);
  }
  ok_->setEnabled(model_.OkEnabled());
  showing_ = false;
}

void TResizeForm::accept() {
  // Refuses to close while the model rejects the values.
  if (!model_.OkEnabled()) return;
  model_.Accept();
  TStyleForm::accept();
}

TRepeatImageForm::TRepeatImageForm(int32_t width, int32_t height, QWidget* parent)
    : TStyleForm(parent),
      model_(width, height),
      xCount_(NamedEdit("XCountEdit")),
      yCount_(NamedEdit("YCountEdit")),
      size_(new QLabel) {
  setObjectName("RepeatImageForm");
  setWindowTitle("Repeat image");
  size_->setObjectName("SizeLabel");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Repeat horizontally:"), 0, 0);
  grid->addWidget(xCount_, 0, 1);
  grid->addWidget(new QLabel("Repeat vertically:"), 1, 0);
  grid->addWidget(yCount_, 1, 1);
  // Set before the handlers are connected, so the model keeps its own starting counts and is not
  // told.
  xCount_->setText("1");
  yCount_->setText("1");
  connect(xCount_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.EditCountX(FromQt(text));
    ShowModel();
  });
  connect(yCount_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.EditCountY(FromQt(text));
    ShowModel();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(size_);
  layout->addWidget(OkCancelButtons(this, ok_));
  ShowModel();
}

void TRepeatImageForm::ShowModel() {
  // The size caption is recomputed from the model after every count edit.
  size_->setText(ToQt(model_.SizeCaption()));
  ok_->setEnabled(model_.OkEnabled());
}

}  // namespace pixtrel

/*
 * Runs a modal dialog over a TRawSetupModel. The constructor fills the width, height, header size,
 * pixel format and interleaved widgets from the model and lays them out. It then wires each
 * widget's signal to the matching model setter, followed by ShowModel, which reads validity back
 * from the model. The model is held by reference and must outlive the dialog. Every edit is
 * written into it at once, so TQtRawSetup::EditRawSetup's result only says whether the user
 * pressed OK; the model keeps the edits either way.
 */
#include "formats/ui/RawLoaderSetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/shell/QtText.h"

namespace pixtrel {

TRawLoaderSetup::TRawLoaderSetup(TRawSetupModel& model, QWidget* parent) : TStyleForm(parent), model_(model) {
  setWindowTitle(tr("Load raw uncompressed bitmap"));
  auto* fileSizeLabel = new QLabel(ToQt(model.FileSizeCaption()), this);
  fileSizeLabel->setObjectName("FileSizeLabel");
  widthEdit_ = AddEdit("WidthEdit", ToQt(model.WidthText()));
  heightEdit_ = AddEdit("HeightEdit", ToQt(model.HeightText()));
  headerSizeEdit_ = AddEdit("HeaderSizeEdit", ToQt(model.HeaderSizeText()));
  auto* swapButton = new QPushButton(">", this);
  swapButton->setObjectName("SwapButton");
  swapButton->setToolTip(tr("Swap"));
  // The width is tied to the button's own preferred height, which keeps the one-character button
  // narrow instead of letting it stretch.
  swapButton->setFixedWidth(swapButton->sizeHint().height());
  pixelFormatBox_ = new QComboBox(this);
  pixelFormatBox_->setObjectName("PixelFormatBox");
  pixelFormatBox_->addItems({tr("8 bit"), tr("24 bit")});
  // The initial values are set before any connect() below, so building the form writes nothing
  // back into the model.
  pixelFormatBox_->setCurrentIndex(model.PixelFormatIndex());
  interleavedBox_ = new QCheckBox(tr("Color planes &interleaved"), this);
  interleavedBox_->setObjectName("InterleavedBox");
  interleavedBox_->setChecked(model.Setup().Interleaved);
  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  okButton_->setDefault(true);
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Width (w):"), this), 0, 0);
  grid->addWidget(widthEdit_, 0, 1);
  // Spanning rows 0 and 1 puts the swap button beside both the width and the height edit, the two
  // values it exchanges.
  grid->addWidget(swapButton, 0, 2, 2, 1);
  grid->addWidget(new QLabel(tr("Height (h):"), this), 1, 0);
  grid->addWidget(heightEdit_, 1, 1);
  grid->addWidget(new QLabel(tr("Pixel format:"), this), 2, 0);
  grid->addWidget(pixelFormatBox_, 2, 1);
  grid->addWidget(interleavedBox_, 3, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Header size:"), this), 4, 0);
  grid->addWidget(headerSizeEdit_, 4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileSizeLabel);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // Edits are evaluated as the user types; "w" and "h" follow, so the other edit may use them.
  connect(widthEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.EditWidth(FromQt(text));
    ShowModel();
  });
  connect(heightEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.EditHeight(FromQt(text));
    ShowModel();
  });
  connect(headerSizeEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.EditHeaderSize(FromQt(text));
    ShowModel();
  });
  connect(swapButton, &QPushButton::clicked, this, [this] {
    model_.Swap();
    // Swap changed both values in the model, so both edit texts are pushed from it. setText emits
    // no textEdited, so EditWidth and EditHeight do not run again.
    widthEdit_->setText(ToQt(model_.WidthText()));
    heightEdit_->setText(ToQt(model_.HeightText()));
    ShowModel();
  });
  connect(pixelFormatBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.SetPixelFormatIndex(index);
    ShowModel();
  });
  connect(interleavedBox_, &QCheckBox::toggled, this, [this](bool on) { model_.SetInterleaved(on); });
  // The accept and reject roles end exec() with QDialog::Accepted or Rejected, which is what
  // EditRawSetup tests.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Without this first call, OK would start enabled and no edit would be marked even when the
  // model's starting values are invalid.
  ShowModel();
}

QLineEdit* TRawLoaderSetup::AddEdit(const char* name, const QString& text) {
  auto* edit = new QLineEdit(text, this);
  edit->setObjectName(name);
  return edit;
}

void TRawLoaderSetup::ShowModel() {
  // An edit whose text is no value in its range is marked, and OK waits until it is one.
  const auto mark = [](QLineEdit* edit, bool valid) {
    // An empty style sheet drops the red override, so the edit falls back to the inherited style.
    edit->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { color: red; }"));
  };
  mark(widthEdit_, model_.WidthValid());
  mark(heightEdit_, model_.HeightValid());
  mark(headerSizeEdit_, model_.HeaderSizeValid());
  interleavedBox_->setEnabled(model_.InterleavedEnabled());
  // OK follows the model's overall validity, so an invalid setup cannot be accepted with the OK
  // button.
  okButton_->setEnabled(model_.Valid());
}

bool TQtRawSetup::EditRawSetup(TRawSetupModel& model) {
  // The form has no parent and lives on the stack only for the duration of exec().
  TRawLoaderSetup form(model);
  return form.exec() == QDialog::Accepted;
}

}  // namespace pixtrel

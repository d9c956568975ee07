/*
 * Builds the spatial filtering dialog around a TSpatialFilterDialogModel: the cell table, divisor,
 * offset, presets, formula edit and colour plane choice all write into the model. After each
 * change, Publish copies the committed and current passes into mutex-guarded state shared with the
 * preview filter closure, then raises a hidden revision parameter so the preview base reruns.
 * ShowModel fills the widgets from the model under the showing_ flag, which every change handler
 * checks so that filling does not feed back. ReadGrid is the only path from the table into the
 * model, and actions that need a valid filter call it first.
 */
#include "app/ui/dialogs/SpatialFilterForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/shell/QtText.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Cells per side of the table. Cell (row, column) goes to index row * kSide + column in the texts
// handed to the model; with 7 per side, row 2 column 3 is index 17.
constexpr int32_t kSide = TFilterSpec::kSide;
constexpr int32_t kPictureSide = 32;
// Bound of the divisor spin box in both signs.
constexpr double kLargestDivisor = 10000000;

// The last filter file loaded or saved, for the next file dialog while the program runs.
QString& LastFilterFile() {
  static QString name;
  return name;
}

// The preview worker's filter. It copies the passes under the lock and applies them outside it, so
// the main thread can publish new passes while a preview computes. The parameter vector is
// ignored; the passes carry everything.
TPreviewFilter PassesFilter(std::shared_ptr<TSpatialFilterPreviewState> state) {
  return [state](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                 const std::atomic<bool>&) {
    std::vector<TFilterPass> passes;
    {
      std::lock_guard<std::mutex> guard(state->Lock);
      passes = state->Passes;
    }
    ApplyFilterPasses(passes, original, dest);
  };
}

}  // namespace

// Creates the shared preview state here so the same object reaches both the filter closure given
// to the base and state_.
TSpatialFilterForm::TSpatialFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TSpatialFilterForm(target, owner, std::move(refreshOwner), std::make_shared<TSpatialFilterPreviewState>()) {}

// The base's single parameter, ranging from 0 to 1e12, only holds the revision counter that
// Publish raises.
TSpatialFilterForm::TSpatialFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                       std::shared_ptr<TSpatialFilterPreviewState> state)
    : TImageManipulationBaseForm("Spatial filtering", "TImageFilterForm", {{"", 0, 1e12, 0}}, PassesFilter(state), true,
                                 target, owner, std::move(refreshOwner)),
      state_(std::move(state)) {
  setObjectName("ImageFilterForm");
  // The plane selector is shown only for Bgr24 images.
  BuildControls(target.PixelFormat() == TPixelFormat::Bgr24);
  ShowModel();
  // Publishes once so the first preview and the frequency picture match the model's initial
  // filter.
  Publish();
}

void TSpatialFilterForm::BuildControls(bool colorImage) {
  // The preview base's parameter row only carries the revision that schedules previews.
  HideRow(0);
  auto* layout = static_cast<QGridLayout*>(this->layout());
  auto* body = new QHBoxLayout;
  body->addWidget(BuildGridColumn(), 1);
  body->addWidget(BuildSideColumn(colorImage));
  // Placed at row 4 of the base's grid, spanning three columns. AddButtons then moves the button
  // box to row 5 below it.
  layout->addLayout(body, 4, 0, 1, 3);
  AddButtons();
}

QWidget* TSpatialFilterForm::BuildGridColumn() {
  auto* column = new QWidget;
  auto* box = new QVBoxLayout(column);
  box->setContentsMargins(0, 0, 0, 0);
  grid_ = new QTableWidget(kSide, kSide);
  grid_->setObjectName("FilterGrid");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setDefaultSectionSize(48);
  grid_->verticalHeader()->setDefaultSectionSize(24);
  grid_->setMinimumSize(48 * kSide + 4, 24 * kSide + 4);
  // ShowModel triggers cellChanged for every cell it fills; showing_ makes those calls return
  // early.
  connect(grid_, &QTableWidget::cellChanged, this, [this] {
    if (showing_) return;
    // While typing a bad cell is normal; it is reported when the filter is applied.
    if (ReadGrid(false)) Publish();
  });
  box->addWidget(grid_);

  auto* numbers = new QGridLayout;
  divisorEdit_ = new QDoubleSpinBox;
  divisorEdit_->setObjectName("DivisorEdit");
  divisorEdit_->setRange(-kLargestDivisor, kLargestDivisor);
  divisorEdit_->setDecimals(2);
  auto* divisorLabel = new QLabel("&Divisor:");
  divisorLabel->setBuddy(divisorEdit_);
  // The divisor goes straight into the model without reading the table, so Publish uses the cells
  // the model last accepted.
  connect(divisorEdit_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (showing_) return;
    model_.SetDivisor(value);
    Publish();
  });
  autoDivisorBox_ = new QCheckBox("Auto set d&ivisor");
  autoDivisorBox_->setObjectName("AutoDivisorBox");
  // The table is read again after the switch so ReadGrid refreshes the divisor box from the model
  // with the new setting.
  connect(autoDivisorBox_, &QCheckBox::toggled, this, [this](bool checked) {
    if (showing_) return;
    model_.SetAutoDivisor(checked);
    if (ReadGrid(false)) Publish();
  });
  offsetEdit_ = new QSpinBox;
  offsetEdit_->setObjectName("OffsetEdit");
  offsetEdit_->setRange(-255, 255);
  connect(offsetEdit_, &QSpinBox::valueChanged, this, [this](int value) {
    if (showing_) return;
    model_.SetOffset(value);
    Publish();
  });
  numbers->addWidget(divisorLabel, 0, 0);
  numbers->addWidget(divisorEdit_, 0, 1);
  numbers->addWidget(autoDivisorBox_, 0, 2);
  numbers->addWidget(new QLabel("Offset:"), 1, 0);
  numbers->addWidget(offsetEdit_, 1, 1);
  auto* rotate = new QPushButton("&Rotate 90°");
  connect(rotate, &QPushButton::clicked, this, [this] {
    // Rotation works on the model, so the table must parse first. A bad cell is reported and the
    // rotation is skipped.
    if (!ReadGrid(true)) return;
    model_.Rotate90();
    ShowModel();
    Publish();
  });
  numbers->addWidget(rotate, 1, 2);
  box->addLayout(numbers);
  return column;
}

QWidget* TSpatialFilterForm::BuildSideColumn(bool colorImage) {
  auto* column = new QWidget;
  auto* box = new QVBoxLayout(column);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new QLabel("Frequency domain:"));
  frequencyPicture_ = new QLabel;
  frequencyPicture_->setObjectName("FrequencyPicture");
  frequencyPicture_->setFixedSize(kPictureSide, kPictureSide);
  box->addWidget(frequencyPicture_);

  auto* presets = new QGroupBox("Predefined filters");
  auto* presetColumn = new QVBoxLayout(presets);
  presetBox_ = new QComboBox;
  presetBox_->setObjectName("PresetBox");
  for (const std::string& caption : TSpatialFilterDialogModel::PresetCaptions()) presetBox_->addItem(ToQt(caption));
  // The table is not read first. ShowModel then overwrites every cell, bad ones included.
  connect(presetBox_, &QComboBox::activated, this, [this](int index) {
    model_.SelectPreset(index);
    ShowModel();
    Publish();
  });
  filterLabel_ = new QLabel;
  filterLabel_->setObjectName("FilterLabel");
  filterEdit_ = new QLineEdit;
  filterEdit_->setObjectName("FilterEdit");
  // SetFilterText returns an error text. Only an empty one lets the model's new filter reach the
  // table and the preview.
  connect(filterEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A half-typed value or expression leaves the grid as it was.
    if (!model_.SetFilterText(FromQt(text)).empty()) return;
    ShowModel();
    Publish();
  });
  presetColumn->addWidget(presetBox_);
  presetColumn->addWidget(filterLabel_);
  presetColumn->addWidget(filterEdit_);
  box->addWidget(presets);

  planeSelector_ = new QComboBox;
  planeSelector_->setObjectName("PlaneSelector");
  for (const TParameterChoice& plane : CommandParameter(TCommandId::UserDefinedFilter, "color-plane").choices)
    planeSelector_->addItem(ChoiceItemText(plane));
  // The combo's row index is passed to the model as the plane and read back from it, so the choice
  // list order must match the model's plane numbering.
  planeSelector_->setCurrentIndex(TSpatialFilterDialogModel::kAllPlanes);
  connect(planeSelector_, &QComboBox::activated, this, [this](int plane) {
    // A bad table keeps the old plane, and the combo is set back to the model's plane so the two
    // agree.
    if (!ReadGrid(true)) {
      planeSelector_->setCurrentIndex(model_.Plane());
      return;
    }
    model_.SelectPlane(plane);
    ShowModel();
    Publish();
  });
  auto* planeLabel = new QLabel("Color pla&ne:");
  planeLabel->setBuddy(planeSelector_);
  box->addWidget(planeLabel);
  box->addWidget(planeSelector_);
  planeLabel->setVisible(colorImage);
  planeSelector_->setVisible(colorImage);
  box->addStretch();
  return column;
}

void TSpatialFilterForm::AddButtons() {
  // This is the button box the preview base created. Its "&Reset" button is found by its text and
  // deleted.
  auto* buttons = findChild<QDialogButtonBox*>();
  // Nothing to reset: the presets do that.
  for (QAbstractButton* button : buttons->buttons()) {
    if (button->text() != "&Reset") continue;
    buttons->removeButton(button);
    delete button;
  }
  QPushButton* apply = buttons->addButton("&Apply", QDialogButtonBox::ApplyRole);
  QPushButton* preview = buttons->addButton("&Preview", QDialogButtonBox::ActionRole);
  QPushButton* load = buttons->addButton("&Load", QDialogButtonBox::ActionRole);
  QPushButton* save = buttons->addButton("&Save", QDialogButtonBox::ActionRole);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyFilter(); });
  connect(preview, &QPushButton::clicked, this, [this] {
    if (ReadGrid(true)) Publish();
  });
  connect(load, &QPushButton::clicked, this, [this] { ChooseAndLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { ChooseAndSave(); });
  auto* grid = static_cast<QGridLayout*>(layout());
  // Moved from where the base put it to row 5, under the body at row 4.
  grid->removeWidget(buttons);
  grid->addWidget(buttons, 5, 0, 1, 3);
}

void TSpatialFilterForm::ShowModel() {
  // showing_ stays true for the whole fill, so the widgets' change signals neither write back into
  // the model nor publish.
  showing_ = true;
  for (int32_t row = 0; row < kSide; ++row) {
    for (int32_t column = 0; column < kSide; ++column) {
      const QString text = ToQt(model_.CellText(column, row));
      // Items are created on the first call; later calls only change their text.
      if (QTableWidgetItem* item = grid_->item(row, column))
        item->setText(text);
      else
        grid_->setItem(row, column, new QTableWidgetItem(text));
      grid_->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  divisorEdit_->setValue(model_.Divisor());
  divisorEdit_->setToolTip(ToQt(model_.DivisorHint()));
  autoDivisorBox_->setChecked(model_.AutoDivisor());
  offsetEdit_->setValue(model_.Offset());
  presetBox_->setCurrentIndex(model_.Preset());
  filterLabel_->setText(ToQt(model_.FilterLabel()));
  filterLabel_->setVisible(model_.FilterEditVisible());
  filterEdit_->setVisible(model_.FilterEditVisible());
  // Compared first because the formula edit's textEdited handler calls ShowModel, and setText
  // would move the cursor of the text being typed.
  if (filterEdit_->text() != ToQt(model_.FilterText())) filterEdit_->setText(ToQt(model_.FilterText()));
  showing_ = false;
}

bool TSpatialFilterForm::ReadGrid(bool complain) {
  TFilterGridTexts cells;
  for (int32_t row = 0; row < kSide; ++row)
    for (int32_t column = 0; column < kSide; ++column)
      cells[static_cast<size_t>(row * kSide + column)] = FromQt(grid_->item(row, column)->text().trimmed());
  // The model reports a bad cell with its row, column and message.
  const std::optional<TFilterGridError> error = model_.ReadGrid(cells);
  if (error) {
    if (complain) {
      ShowMessage(ToQt(error->Message), this);
      grid_->setCurrentCell(error->Row, error->Column);
      grid_->editItem(grid_->item(error->Row, error->Column));
    }
    return false;
  }
  // Reading can change the model's divisor, so the box is refreshed here. showing_ keeps the
  // divisor handler from writing the value back and publishing again.
  showing_ = true;
  divisorEdit_->setValue(model_.Divisor());
  divisorEdit_->setToolTip(ToQt(model_.DivisorHint()));
  showing_ = false;
  return true;
}

void TSpatialFilterForm::Publish() {
  {
    std::lock_guard<std::mutex> guard(state_->Lock);
    // The preview runs the committed passes followed by the current ones, the same order
    // PassesToRun gives an accepted dialog.
    state_->Passes = model_.Committed();
    for (const TFilterPass& pass : model_.CurrentPasses()) state_->Passes.push_back(pass);
  }
  const QImage spectrum = BitmapToQImage(model_.FrequencyPicture());
  // The response picture is scaled to kPictureSide, 32 x 32 pixels.
  frequencyPicture_->setPixmap(QPixmap::fromImage(spectrum.scaled(kPictureSide, kPictureSide)));
  // A new value of parameter 0 schedules a preview. The counter only rises, so every publish
  // differs from the one before.
  Controller().SetParam(0, ++revision_);
}

bool TSpatialFilterForm::ApplyFilter() {
  if (!ReadGrid(true)) return false;
  model_.Commit();
  Publish();
  return true;
}

bool TSpatialFilterForm::LoadFilter(const std::string& fileName) {
  try {
    // A failed load is reported and returns false without refreshing the widgets or the preview.
    model_.Load(fileName);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return false;
  }
  ShowModel();
  Publish();
  return true;
}

bool TSpatialFilterForm::SaveFilter(const std::string& fileName) {
  // The table is read first so the file holds the visible cells; a bad cell stops the save.
  if (!ReadGrid(true)) return false;
  try {
    model_.Save(fileName);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return false;
  }
  return true;
}

void TSpatialFilterForm::ChooseAndLoad() {
  // Opens at the last used file. The name is stored once the file dialog is confirmed, even if
  // loading then fails.
  QString name = LastFilterFile();
  if (!OpenFileDialog(name, "Filters (*.fir,*.txt)|*.fir;*.txt", 0, this)) return;
  LastFilterFile() = name;
  LoadFilter(FromQt(name));
}

void TSpatialFilterForm::ChooseAndSave() {
  QString name = LastFilterFile();
  if (!SaveFileDialog(name, "FIR filter (*.fir)|*.fir|Text file (*.txt)|*.txt", 0, this)) return;
  LastFilterFile() = name;
  SaveFilter(FromQt(name));
}

std::vector<TFilterPass> TSpatialFilterForm::PassesToRun(bool accepted) const {
  std::vector<TFilterPass> passes = model_.Committed();
  if (accepted)
    for (const TFilterPass& pass : model_.CurrentPasses()) passes.push_back(pass);
  return passes;
}

void TSpatialFilterForm::accept() {
  if (!ReadGrid(true)) return;
  try {
    // Every current pass's divisor is checked before closing. CheckFilterDivisor throws for a
    // divisor it rejects, and the message is shown instead of closing.
    for (const TFilterPass& pass : model_.CurrentPasses()) CheckFilterDivisor(pass.Spec.Divisor);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);  // the dialog stays open
    return;
  }
  // The preview goes; the command applies the passes once more, with undo and the selection.
  Controller().Cancel();
  // The owner redraws after the preview is cancelled, so it shows the original pixels before the
  // command runs the passes.
  RefreshOwner();
  // Goes straight to TStyleForm's accept, not through the preview base.
  TStyleForm::accept();
}

}  // namespace pixtrel

/*
 * Palette editor dialog over a TPaletteEditorModel, which holds the working palette, the selected
 * index and the click mode. Every widget writes into the model, and each change ends with
 * ShowSelected redrawing all the controls from it. Spread, Swap and Copy start a mode in which the
 * next grid click applies; until that click, a right click or Escape, the component controls, the
 * index box, the mode buttons and OK/Cancel are disabled. Preview writes the working palette into
 * the image, but done always restores the given palette. EditPalette hands the result to its
 * caller. The palette folder is remembered for the program's run.
 */
#include "app/ui/dialogs/EditPaletteForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/FileActions.h"
#include "app/ui/dialogs/PaletteGrid.h"
#include "app/ui/formats/FileDialogs.h"
#include "formats/palette/JascPalette.h"
#include "formats/ui/ColorChoice.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

using TMode = TPaletteEditorModel::TClickMode;

// The order matches bars_ and edits_, so index k means the same component everywhere.
constexpr TColorComponent kComponents[] = {TColorComponent::Red, TColorComponent::Green, TColorComponent::Blue};

// The folder of the last palette file, for the rest of the program's run.
QString& PaletteFolder() {
  static QString folder;
  return folder;
}

// The trailing slash makes the file dialog start inside the remembered folder. Before any palette
// file is used, the path is empty.
QString PaletteStartPath() { return PaletteFolder().isEmpty() ? QString() : PaletteFolder() + '/'; }

void RememberFolderOf(const QString& fileName) { PaletteFolder() = QFileInfo(fileName).absolutePath(); }

QString ColorName(TColor color) { return QString("#%1").arg(ColorHexText(color)); }

// The scroll bar's groove shows the colours its component runs through.
QString RampStyle(TColor color, TColorComponent component) {
  // The ramp is filled with every step, but only its first and last colours become the gradient's
  // ends.
  TColor ramp[kComponentRampSteps];
  ComponentRamp(color, component, ramp, kComponentRampSteps);
  return QString(
             "QScrollBar:horizontal { height: 18px; border: 1px solid gray; background: qlineargradient(x1:0, "
             "y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }"
             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
             "QScrollBar::handle:horizontal { background: white; border: 1px solid black; min-width: 6px; }")
      .arg(ColorName(ramp[0]), ColorName(ramp[kComponentRampSteps - 1]));
}

}  // namespace

TEditPaletteForm::TEditPaletteForm(TLinearBitmap& image, std::function<void()> refreshOwner, int32_t index,
                                   QWidget* parent)
    : TStyleForm(parent),
      image_(image),
      refreshOwner_(std::move(refreshOwner)),
      model_(
          [&image] {
            // The model starts from a copy of the image's kPaletteEntryCount entries. This copy is
            // what done writes back.
            TPalette palette{};
            std::copy_n(image.Palette(), kPaletteEntryCount, palette.begin());
            return palette;
          }(),
          index) {
  setWindowTitle("Edit palette");
  BuildControls();
  ShowSelected();
}

QPushButton* TEditPaletteForm::AddButton(const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoDefault(false);
  return button;
}

void TEditPaletteForm::BuildControls() {
  grid_ = new TPaletteGrid;
  connect(grid_, &TPaletteGrid::EntryClicked, this, &TEditPaletteForm::ClickEntry);
  // A double click first selects the entry and then opens the colour picker on it.
  connect(grid_, &TPaletteGrid::EntryDoubleClicked, this, [this](int32_t index) {
    SelectEntry(index);
    PickSelectedColor();
  });

  auto* components = new QGridLayout;
  const char* labels[] = {"Red:", "Green:", "Blue:"};
  for (int k = 0; k < 3; ++k) {
    auto* label = new QLabel(labels[k]);
    label->setObjectName(QString("Label%1").arg(k + 2));
    bars_[k] = new QScrollBar(Qt::Horizontal);
    bars_[k]->setObjectName(QString("ScrollBar%1").arg(k + 1));
    bars_[k]->setRange(0, 255);
    bars_[k]->setMinimumWidth(200);
    edits_[k] = new QLineEdit;
    edits_[k]->setObjectName(QString("Edit%1").arg(k + 1));
    edits_[k]->setValidator(new QIntValidator(0, 255, edits_[k]));
    edits_[k]->setMaximumWidth(48);
    const TColorComponent component = kComponents[k];
    connect(bars_[k], &QScrollBar::valueChanged, this,
            [this, component](int value) { ComponentChanged(component, value); });
    // textEdited fires only on user typing, not on setText. Partial or out-of-range text, such as
    // "" or "300", is ignored until it is a valid number.
    connect(edits_[k], &QLineEdit::textEdited, this, [this, component](const QString& text) {
      bool ok = false;
      const int value = text.toInt(&ok);
      if (ok && value >= 0 && value <= 255) ComponentChanged(component, value);
    });
    components->addWidget(label, k, 0);
    components->addWidget(bars_[k], k, 1);
    components->addWidget(edits_[k], k, 2);
    lockedInModes_ << bars_[k] << edits_[k];
  }
  indexEdit_ = new QSpinBox;
  indexEdit_->setObjectName("Edit4");
  indexEdit_->setRange(0, 255);
  // ShowSelected's setValue emits valueChanged too; showing_ stops that echo from reselecting.
  connect(indexEdit_, &QSpinBox::valueChanged, this, [this](int value) {
    if (!showing_) SelectEntry(value);
  });
  components->addWidget(new QLabel("Index:"), 3, 0);
  components->addWidget(indexEdit_, 3, 1, Qt::AlignLeft);
  lockedInModes_ << indexEdit_;

  colorPanel_ = new TColorPanel(model_.SelectedColor());
  colorPanel_->setObjectName("ColorPanel");
  colorPanel_->setMinimumSize(64, 40);
  connect(colorPanel_, &TColorPanel::ColorChosen, this, [this](TColor color) {
    model_.SetSelectedColor(color);
    ShowSelected();
  });
  colorLabel_ = new QLabel;
  colorLabel_->setObjectName("ColorLabelPanel");
  hint_ = new QLabel;
  hint_->setObjectName("Label1");

  QPushButton* spread = AddButton("SpreadButton", "Sprea&d", "Create color tone from active color");
  QPushButton* swap = AddButton("SwapButton", "S&wap", QString());
  QPushButton* copy = AddButton("CopyButton", "&Copy", QString());
  QPushButton* random = AddButton("RandomButton", "&Random", "Make random colors");
  QPushButton* sort = AddButton("SortButton", "S&ort", "Sort by luminance");
  QPushButton* pick = AddButton("PickButton", "Pick", "Get color from the screen");
  QPushButton* load = AddButton("LoadButton", "&Load", QString());
  QPushButton* save = AddButton("SaveButton", "&Save", QString());
  QPushButton* preview = AddButton("PreviewButton", "&Preview", QString());
  preview->setShortcut(Qt::Key_F5);
  auto* ok = AddButton("OKButton", "&OK", QString());
  ok->setDefault(true);
  auto* cancel = AddButton("CancelButton", "Cancel", QString());
  connect(spread, &QPushButton::clicked, this, [this] { BeginMode(TMode::Spread); });
  connect(swap, &QPushButton::clicked, this, [this] { BeginMode(TMode::Swap); });
  connect(copy, &QPushButton::clicked, this, [this] { BeginMode(TMode::Copy); });
  connect(random, &QPushButton::clicked, this, [this] {
    // The generator is a static local, seeded once and shared by every opening of the dialog
    // during the run.
    static std::mt19937 generator{std::random_device{}()};
    model_.Randomize(generator);
    ShowSelected();
  });
  connect(sort, &QPushButton::clicked, this, [this] {
    model_.SortByLuminance();
    ShowSelected();
  });
  connect(pick, &QPushButton::clicked, this, [this] {
    // Grabbing the mouse sends the next press, even one outside the dialog, to mousePressEvent,
    // where the screen pixel is read.
    pickingScreen_ = true;
    grabMouse(Qt::CrossCursor);
  });
  connect(load, &QPushButton::clicked, this, &TEditPaletteForm::AskLoad);
  connect(save, &QPushButton::clicked, this, &TEditPaletteForm::AskSave);
  connect(preview, &QPushButton::clicked, this, &TEditPaletteForm::Preview);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Random, Sort, Pick, Load, Save, Preview, the colour panel and the grid stay enabled during a
  // mode.
  lockedInModes_ << spread << swap << copy << ok << cancel;

  auto* tools = new QGridLayout;
  QPushButton* order[] = {spread, swap, copy, random, sort, pick, load, save, preview};
  // The nine tools fill a 3 by 3 grid row by row; for example, i = 4 goes to row 1, column 1.
  for (int i = 0; i < 9; ++i) tools->addWidget(order[i], i / 3, i % 3);

  auto* colorBox = new QHBoxLayout;
  colorBox->addWidget(colorPanel_);
  colorBox->addWidget(colorLabel_, 1);

  auto* right = new QVBoxLayout;
  right->addLayout(components);
  right->addLayout(colorBox);
  right->addLayout(tools);
  right->addStretch();
  auto* okCancel = new QHBoxLayout;
  okCancel->addStretch();
  okCancel->addWidget(ok);
  okCancel->addWidget(cancel);
  right->addLayout(okCancel);

  auto* left = new QVBoxLayout;
  left->addWidget(grid_);
  left->addWidget(hint_);
  left->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right);
}

void TEditPaletteForm::ShowSelected() {
  // While showing_ is set, the echoed signals from the controls below are ignored by
  // ComponentChanged and the index handler.
  showing_ = true;
  grid_->SetPalette(model_.Palette(), model_.Selected());
  const TColor color = model_.SelectedColor();
  for (int k = 0; k < 3; ++k) {
    const uint8_t value = model_.Component(kComponents[k]);
    const QSignalBlocker blockBar(bars_[k]);
    bars_[k]->setValue(value);
    bars_[k]->setStyleSheet(RampStyle(color, kComponents[k]));
    // A focused edit whose text already parses to the value is left alone. For example, typed
    // "007" stays instead of becoming "7", and the caret does not jump.
    if (!edits_[k]->hasFocus() || edits_[k]->text().toInt() != value) edits_[k]->setText(QString::number(value));
  }
  indexEdit_->setValue(model_.Selected());
  colorPanel_->SetColor(color);
  colorLabel_->setText(QString("Index %1\nRed %2, green %3, blue %4")
                           .arg(model_.Selected())
                           .arg(RedOf(color))
                           .arg(GreenOf(color))
                           .arg(BlueOf(color)));
  hint_->setText(QString::fromUtf8(model_.ModeHint().data(), static_cast<qsizetype>(model_.ModeHint().size())));
  showing_ = false;
}

void TEditPaletteForm::SelectEntry(int32_t index) {
  model_.Select(index);
  ShowSelected();
}

void TEditPaletteForm::ClickEntry(int32_t index, Qt::MouseButton button) {
  // A right click ends any mode without applying it.
  if (button == Qt::RightButton) {
    EndMode();
    return;
  }
  // A negative index means a click outside the entries.
  if (button != Qt::LeftButton || index < 0) return;
  model_.Click(index);
  // The model applies the click according to its mode; EndMode then returns to normal and unlocks
  // the controls.
  EndMode();
}

void TEditPaletteForm::BeginMode(TMode mode) {
  model_.BeginMode(mode);
  for (QWidget* widget : lockedInModes_) widget->setEnabled(false);
  ShowSelected();
}

void TEditPaletteForm::EndMode() {
  model_.CancelMode();
  for (QWidget* widget : lockedInModes_) widget->setEnabled(true);
  ShowSelected();
}

void TEditPaletteForm::ComponentChanged(TColorComponent component, int value) {
  // Ignores the value changes that ShowSelected itself causes.
  if (showing_) return;
  model_.SetComponent(component, static_cast<uint8_t>(value));
  ShowSelected();
}

void TEditPaletteForm::PickSelectedColor() {
  TColor color = model_.SelectedColor();
  if (!PickColor(color, this)) return;
  model_.SetSelectedColor(color);
  ShowSelected();
}

void TEditPaletteForm::WriteImagePalette(const TPalette& palette) {
  // The whole working palette is copied into the image; the owner redraws only if a refresh
  // callback was given.
  std::copy(palette.begin(), palette.end(), image_.Palette());
  if (refreshOwner_) refreshOwner_();
}

void TEditPaletteForm::Preview() { WriteImagePalette(model_.Palette()); }

void TEditPaletteForm::LoadFrom(const QString& fileName) {
  model_.ReplacePalette(LoadPalette(fileName.toStdString()));
  // The folder is remembered only after the load has replaced the model's palette.
  RememberFolderOf(fileName);
  ShowSelected();
}

void TEditPaletteForm::SaveTo(const QString& fileName) {
  SavePalette(fileName.toStdString(), model_.Palette());
  RememberFolderOf(fileName);
}

void TEditPaletteForm::AskLoad() {
  LoadThroughDialog(PaletteStartPath(), kPaletteFileFilter, this, [this](const QString& file) { LoadFrom(file); });
}

void TEditPaletteForm::AskSave() {
  SaveThroughDialog(PaletteStartPath(), kPaletteFileFilter, "pal", this, [this](const QString& file) { SaveTo(file); });
}

void TEditPaletteForm::done(int result) {
  // If a screen pick is still under way when the dialog closes, the mouse grab is released first.
  if (pickingScreen_) releaseMouse();
  pickingScreen_ = false;
  // Whatever a preview showed, the image keeps its palette: the operation applies the result.
  WriteImagePalette(model_.Given());
  TStyleForm::done(result);
}

void TEditPaletteForm::keyPressEvent(QKeyEvent* event) {
  // Escape is taken over only during a mode or a screen pick, where it cancels that. Otherwise it
  // goes to the base class, where QDialog rejects the dialog.
  if (event->key() == Qt::Key_Escape && (model_.Mode() != TMode::Normal || pickingScreen_)) {
    if (pickingScreen_) releaseMouse();
    pickingScreen_ = false;
    EndMode();
    return;
  }
  TStyleForm::keyPressEvent(event);
}

void TEditPaletteForm::mousePressEvent(QMouseEvent* event) {
  // While picking, any press ends the pick and releases the grab; only a left press reads a
  // colour.
  if (!pickingScreen_) return TStyleForm::mousePressEvent(event);
  pickingScreen_ = false;
  releaseMouse();
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->globalPosition().toPoint();
  QScreen* screen = QGuiApplication::screenAt(at);
  if (screen == nullptr) return;
  // grabWindow(0, ...) takes coordinates relative to the screen. For example, a screen at x = 1920
  // clicked at global x = 2000 grabs local x = 80.
  const QPoint local = at - screen->geometry().topLeft();
  const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  // A failed grab gives a null image and leaves the colour unchanged.
  if (pixel.isNull()) return;
  model_.SetSelectedColor(QRgbToColor(pixel.pixel(0, 0)));
  ShowSelected();
}

bool EditPalette(TPalette& palette, TLinearBitmap& image, const std::function<void()>& refreshOwner, int32_t index,
                 QWidget* parent) {
  TEditPaletteForm form(image, refreshOwner, index, parent);
  // Returns false, with the palette untouched, when the dialog is cancelled or the model reports
  // no change.
  if (form.exec() != QDialog::Accepted || !form.Model().Changed()) return false;
  palette = form.Model().Palette();
  return true;
}

bool ChoosePaletteFile(QString& fileName, QWidget* parent) {
  QString path = PaletteStartPath();
  if (!OpenFileDialog(path, kPaletteFileFilter, 0, parent)) return false;
  LoadPalette(path.toStdString());  // a file that cannot be read is refused before it is used
  // The path is remembered and returned only after the file has loaded.
  RememberFolderOf(path);
  fileName = path;
  return true;
}

}  // namespace pixtrel

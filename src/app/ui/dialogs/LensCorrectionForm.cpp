/*
 * Builds the lens distortion dialog on top of the base manipulation form: three strength rows from
 * the base, two centre edits, lock check boxes, save/load/reset buttons, and a collapsible
 * detection part where marked lines are fitted. Every edit writes its value into the base form's
 * controller by index, in kValueNames order. The lines model owns the marked points; ListLines
 * mirrors it into the list widget and repaints the panel, whose overlay calls DrawLines. The
 * dialog keeps its own copy of the original pixels for the panel picture and the red/blue fit.
 */
#include "app/ui/dialogs/LensCorrectionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/ScaledImagePanel.h"
#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/formats/FileDialogs.h"
#include "processing/lens/ChromaticFit.h"
#include "processing/lens/LensParameterFile.h"

namespace pixtrel {

namespace {

// Passed to the base form as the dialog's class name.
constexpr char kClassName[] = "TLensCorrectionForm";
// The controller's values in order: the three strengths (the dialog's rows), then the centre.
const std::vector<std::string_view> kValueNames = {"k-red", "k-green", "k-blue", "center-x", "center-y"};
// Indices into kValueNames and into the controller's values; the centre's y follows at kCenterX +
// 1.
constexpr size_t kRed = 0, kGreen = 1, kBlue = 2, kCenterX = 3;

// Looks up one of the command's parameter specs by a name from kValueNames.
const TParameterSpec& LensParameter(std::string_view name) {
  return CommandParameter(TCommandId::LensDistortionCorrection, name);
}

// Built in kValueNames order, so controller index i holds the value named kValueNames[i].
std::vector<TPreviewParameter> LensPreviewParameters() {
  std::vector<TPreviewParameter> parameters;
  for (const std::string_view name : kValueNames) parameters.push_back(PreviewParameter(LensParameter(name)));
  return parameters;
}

constexpr char kLensFileFilter[] = "Text files (*.txt)|*.txt";

// A function-local static, so the last name chosen for saving or loading is offered again on later
// openings in the same run.
QString& LensFileName() {
  static QString name;
  return name;
}

// TColor keeps red in the low byte, green in the next and blue in the third; for example 0x0000FF
// gives QColor(255, 0, 0).
QColor LineColor(TColor color) {
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

}  // namespace

// random_ is declared before lines_, so it exists when the line model's picker first draws a
// uniform index from 0 to n - 1; with the fixed seed the draws repeat from run to run.
TLensCorrectionForm::TLensCorrectionForm(TLinearBitmap& target, TPixelRect selection, QWidget* owner,
                                         std::function<void()> refreshOwner)
    : TImageManipulationBaseForm("Lens distortion correction", kClassName, LensPreviewParameters(),
                                 HandlerPreviewFilter(TCommandId::LensDistortionCorrection, kValueNames), true, target,
                                 owner, std::move(refreshOwner)),
      original_(target),  // previews have not started yet
      selection_(selection),
      width_(target.Width()),
      height_(target.Height()),
      colorImage_(target.PixelFormat() == TPixelFormat::Bgr24),
      lines_([this](int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random_); }) {
  // Grid rows 0 to 2 hold the red, green and blue strengths; the centre edits take rows 3 and 4,
  // the check boxes and buttons row 5, the detection group row 6, and the button box row 8.
  for (size_t i = kRed; i <= kBlue; ++i) ConfigureRow(i, LensParameter(kValueNames[i]), Param(i));
  BuildCenterControls(3);
  BuildDetectionPart(6);
  // panel_ only exists once BuildDetectionPart has run, so the picture is set after it.
  panel_->SetImage(BitmapToQImage(original_));
  MoveButtonsBelow(7);
  // "Lock colors" starts checked, and only a colour image has planes to tell apart.
  lockColors_->setEnabled(colorImage_);
  const bool equal = Param(kRed) == Param(kGreen) && Param(kRed) == Param(kBlue);
  // A grey image is always locked; a colour image starts locked only if its three strengths
  // already agree, so SetLockColors does not average differing stored values.
  lockColors_->setChecked(!colorImage_ || equal);
  SetLockColors(lockColors_->isChecked());
  // Starts with the detection part hidden; ShowDetection also gives the toggle button its text.
  ShowDetection(false);
}

// Moves the base form's button box to row + 1 across all three columns, below the rows this dialog
// adds.
void TLensCorrectionForm::MoveButtonsBelow(int32_t row) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  grid->removeWidget(buttons);
  grid->addWidget(buttons, row + 1, 0, 1, 3);
}

// Builds the two centre spin boxes on rows row and row + 1 from the command's specs, then the row
// of check boxes and buttons at row + 2, and wires them all.
void TLensCorrectionForm::BuildCenterControls(int32_t row) {
  auto* grid = static_cast<QGridLayout*>(layout());
  for (size_t axis = 0; axis < 2; ++axis) {
    const TParameterSpec& spec = LensParameter(kValueNames[kCenterX + axis]);
    auto* edit = new QDoubleSpinBox;
    edit->setDecimals(spec.decimals);
    edit->setRange(spec.minimum, spec.maximum);
    edit->setSingleStep(0.01);
    edit->setValue(Param(kCenterX + axis));
    // Axis 0 writes controller index kCenterX and axis 1 writes kCenterX + 1.
    connect(edit, &QDoubleSpinBox::valueChanged, this,
            [this, axis](double value) { Controller().SetParam(kCenterX + axis, value); });
    grid->addWidget(new QLabel(ParameterLabel(spec)), row + int(axis), 0);
    grid->addWidget(edit, row + int(axis), 2);
    center_[axis] = edit;
  }
  lockColors_ = new QCheckBox("Lock colors");
  lockCenter_ = new QCheckBox("Lock center");
  detectButton_ = new QPushButton;
  auto* save = new QPushButton("Save");
  auto* load = new QPushButton("Load");
  auto* reset = new QPushButton("Reset");
  reset->setObjectName("LensResetButton");
  reset->setToolTip("Reset");
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(lockColors_);
  boxes->addWidget(lockCenter_);
  boxes->addStretch();
  boxes->addWidget(save);
  boxes->addWidget(load);
  boxes->addWidget(reset);
  boxes->addWidget(detectButton_);
  grid->addLayout(boxes, row + 2, 0, 1, 3);
  connect(lockColors_, &QCheckBox::toggled, this, [this](bool locked) { SetLockColors(locked); });
  // Checking "Lock center" moves the centre back to (0.5, 0.5); unchecking changes nothing.
  // Optimize passes the box's state to the fit.
  connect(lockCenter_, &QCheckBox::toggled, this, [this](bool locked) {
    if (!locked) return;
    center_[0]->setValue(0.5);
    center_[1]->setValue(0.5);
  });
  // Reset puts the centre at (0.5, 0.5) and all three strengths at 0; while the colours are
  // locked, the red handler also carries the 0 to green and blue.
  connect(reset, &QPushButton::clicked, this, [this] {
    center_[0]->setValue(0.5);
    center_[1]->setValue(0.5);
    for (size_t i = kRed; i <= kBlue; ++i) RowEdit(i)->setValue(0);
  });
  // One remembered file name serves both.
  connect(save, &QPushButton::clicked, this, [this] {
    // The file dialog gets the remembered name, and saving happens only when it returns true.
    if (SaveFileDialog(LensFileName(), kLensFileFilter, 0, this)) SaveParameters(LensFileName());
  });
  connect(load, &QPushButton::clicked, this, [this] {
    if (OpenFileDialog(LensFileName(), kLensFileFilter, 0, this)) LoadParameters(LensFileName());
  });
  // Toggles the detection part; ShowDetection also resizes the dialog.
  connect(detectButton_, &QPushButton::clicked, this, [this] { ShowDetection(!detection_->isVisible()); });
  // Editing red carries the value to the locked planes.
  connect(RowEdit(kRed), &QDoubleSpinBox::valueChanged, this, [this](double value) {
    // Unlocked, each plane keeps its own strength.
    if (!lockColors_->isChecked()) return;
    RowEdit(kGreen)->setValue(value);
    RowEdit(kBlue)->setValue(value);
  });
}

// Lays out the group on grid row row across three columns: the picture panel with the marked
// points drawn over it, the line list with its buttons, and for a colour image the chromatic part.
void TLensCorrectionForm::BuildDetectionPart(int32_t row) {
  detection_ = new QGroupBox("Auto detect lens distortion");
  auto* layout = new QHBoxLayout(detection_);
  panel_ = new TScaledImagePanel;
  panel_->setObjectName("ImagePanel");
  panel_->setMinimumSize(480, 360);
  panel_->SetOverlay([this](QPainter& painter) { DrawLines(painter); });
  layout->addWidget(panel_, 1);
  auto* side = new QVBoxLayout;
  lineList_ = new QListWidget;
  lineList_->setMinimumWidth(180);
  auto* add = new QPushButton("Add line");
  auto* remove = new QPushButton("Delete line");
  auto* optimize = new QPushButton("Optimize");
  optimize->setObjectName("OptimizeLinesButton");
  side->addWidget(lineList_);
  side->addWidget(add);
  side->addWidget(remove);
  side->addWidget(optimize);
  if (colorImage_) side->addWidget(BuildChromaticPart());
  layout->addLayout(side);
  static_cast<QGridLayout*>(this->layout())->addWidget(detection_, row, 0, 1, 3);

  connect(add, &QPushButton::clicked, this, [this] {
    lines_.AddLine();
    ListLines();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    lines_.DeleteSelected();
    ListLines();
  });
  connect(optimize, &QPushButton::clicked, this, &TLensCorrectionForm::Optimize);
  connect(lineList_, &QListWidget::currentRowChanged, this, [this](int index) {
    // Ignores -1, which an emptied list reports, and a row that is already selected.
    if (index >= 0 && index != lines_.Selected()) {
      lines_.Select(index);
      panel_->update();
    }
  });
  // Two screen pixels around a point catch it.
  connect(panel_, &TScaledImagePanel::Pressed, this, [this](double x, double y, Qt::KeyboardModifiers) {
    // The catch radius is 2 screen pixels turned into image units; with Scale() at 0.5 the radius
    // passed is 4. The list is rebuilt only when Press reports a hit.
    if (lines_.Press({x, y}, 2 / panel_->Scale())) ListLines();
  });
  connect(panel_, &TScaledImagePanel::Dragged, this, [this](double x, double y, Qt::KeyboardModifiers) {
    // Each drag step rebuilds the list so its text follows the moved point.
    lines_.Drag({x, y});
    ListLines();
  });
}

QGroupBox* TLensCorrectionForm::BuildChromaticPart() {
  auto* box = new QGroupBox("Lateral chromatic aberration");
  auto* layout = new QVBoxLayout(box);
  auto* text = new QLabel("Detect red/blue distortion relative to green in selection rectangle.");
  text->setWordWrap(true);
  auto* optimize = new QPushButton("Optimize");
  optimize->setObjectName("OptimizeColorsButton");
  layout->addWidget(text);
  layout->addWidget(optimize);
  connect(optimize, &QPushButton::clicked, this, &TLensCorrectionForm::OptimizeColors);
  return box;
}

// Fits red and blue to green inside the selection, starting from the current centre and green
// strength.
void TLensCorrectionForm::OptimizeColors() {
  const TLensParameters parameters{.centerX = Param(kCenterX), .centerY = Param(kCenterX + 1), .green = Param(kGreen)};
  TChromaticFit fit;
  try {
    fit = FitRedBlueToGreen(original_, parameters, selection_);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return;
  }
  // Unlocking first stops the red edit from copying the fitted red onto green and blue.
  lockColors_->setChecked(false);
  RowEdit(kRed)->setValue(fit.red);
  RowEdit(kBlue)->setValue(fit.blue);
}

void TLensCorrectionForm::SetLockColors(bool locked) {
  RowEdit(kGreen)->setEnabled(!locked);
  RowSlider(kGreen)->setEnabled(!locked);
  RowEdit(kBlue)->setEnabled(!locked);
  RowSlider(kBlue)->setEnabled(!locked);
  if (!locked) return;
  const double mean = (Param(kRed) + Param(kGreen) + Param(kBlue)) / 3;
  RowEdit(kRed)->setValue(mean);
  RowEdit(kGreen)->setValue(mean);
  RowEdit(kBlue)->setValue(mean);
}

// The first showing adds a line when there are none, so one is ready to mark; adjustSize fits the
// dialog to the group's visibility.
void TLensCorrectionForm::ShowDetection(bool shown) {
  detection_->setVisible(shown);
  detectButton_->setText(shown ? "Detect <<" : "Detect >>");
  if (shown && lines_.Lines().empty()) {
    lines_.AddLine();
    ListLines();
  }
  adjustSize();
}

void TLensCorrectionForm::ListLines() {
  // Signals stay blocked while the list is rebuilt, so clearing and re-selecting do not fire
  // currentRowChanged back into lines_.
  lineList_->blockSignals(true);
  lineList_->clear();
  for (size_t i = 0; i < lines_.Lines().size(); ++i) lineList_->addItem(QString::fromStdString(lines_.ListText(i)));
  lineList_->setCurrentRow(lines_.Selected());
  lineList_->blockSignals(false);
  panel_->update();
}

// Each point is drawn twice in the same place: a cross in the line's colour, 4 pixels wide for the
// selected line and 2 for the others, then a 1-pixel white cross on top.
void TLensCorrectionForm::DrawLines(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  for (size_t l = 0; l < lines_.Lines().size(); ++l) {
    const TLensLine& line = lines_.Lines()[l];
    const bool selected = static_cast<int32_t>(l) == lines_.Selected();
    for (int32_t p = 0; p < line.line.count; ++p) {
      const QPointF at = panel_->ToPanel(line.line.points[static_cast<size_t>(p)]);
      painter.setPen(QPen(LineColor(line.color), selected ? 4 : 2));
      DrawCross(painter, at, 7);
      painter.setPen(QPen(Qt::white, 1));
      DrawCross(painter, at, 7);
    }
  }
}

void TLensCorrectionForm::Optimize() {
  // A line that lacks points is selected and listed so the user can see which one it is; the fit
  // is still attempted.
  const int32_t incomplete = FirstIncompleteLine(lines_.MarkedLines());
  if (incomplete >= 0) {
    lines_.Select(incomplete);
    ListLines();
  }
  std::vector<TMarkedLine> marked = lines_.MarkedLines();
  // The fit starts from the red strength and the current centre; the lock box tells it whether to
  // keep the centre fixed, and its random source draws from random_ in [0, 1).
  const TLensParameters start{.centerX = Param(kCenterX), .centerY = Param(kCenterX + 1), .red = Param(kRed)};
  TLensParameters fitted;
  try {
    fitted = FitLensToLines(marked, width_, height_, lockCenter_->isChecked(), start,
                            [this] { return std::uniform_real_distribution<double>(0, 1)(random_); });
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return;
  }
  // The marked lines handed to the fit are written back to the model only after the fit succeeds.
  lines_.SetMarkedLines(marked);
  ListLines();
  // All three strengths take the single fitted strength, so the planes end up equal whether or not
  // they are locked.
  for (size_t i = kRed; i <= kBlue; ++i) RowEdit(i)->setValue(fitted.red);
  center_[0]->setValue(fitted.centerX);
  center_[1]->setValue(fitted.centerY);
}

void TLensCorrectionForm::SetParameters(const TLensParameters& parameters) {
  // Planes of their own strengths are not locked together; while locked, red carries to both.
  if (parameters.red != parameters.green || parameters.red != parameters.blue) lockColors_->setChecked(false);
  // While still locked, setting red carries its value to green and blue, which are then set to
  // their own values.
  center_[0]->setValue(parameters.centerX);
  center_[1]->setValue(parameters.centerY);
  RowEdit(kRed)->setValue(parameters.red);
  RowEdit(kGreen)->setValue(parameters.green);
  RowEdit(kBlue)->setValue(parameters.blue);
}

// Writes the centre and the three strengths; a failure is only reported and changes nothing.
void TLensCorrectionForm::SaveParameters(const QString& file) {
  const TLensParameters parameters{.centerX = Param(kCenterX),
                                   .centerY = Param(kCenterX + 1),
                                   .red = Param(kRed),
                                   .green = Param(kGreen),
                                   .blue = Param(kBlue)};
  try {
    SaveLensParameters(file.toStdString(), parameters);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
  }
}

// Applies the file's parameters first; the loaded lines replace the current ones only when the
// file holds any, otherwise the marked lines stay.
void TLensCorrectionForm::LoadParameters(const QString& file) {
  TLensFile loaded;
  try {
    loaded = LoadLensFile(file.toStdString());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return;
  }
  SetParameters(loaded.parameters);
  if (loaded.lines.empty()) return;
  while (!lines_.Lines().empty()) lines_.DeleteSelected();
  for (const TMarkedLine& line : loaded.lines) {
    lines_.AddLine();
    // Each added line takes the loaded points in place of its own.
    lines_.Lines().back().line = line;
  }
  ListLines();
}

void TLensCorrectionForm::StoreInto(TParameterValues& values) const {
  // Writes the controller's five values under the names in kValueNames.
  StoreHandlerNumbers(kValueNames, Controller().Params(), {}, values);
}

void TLensCorrectionForm::accept() {
  // The base accept may leave the dialog open; only an accepted result cancels the preview and
  // refreshes the owner.
  TImageManipulationBaseForm::accept();
  if (result() != QDialog::Accepted) return;
  // The preview goes; the command itself runs once more from the values.
  Controller().Cancel();
  RefreshOwner();
}

}  // namespace pixtrel

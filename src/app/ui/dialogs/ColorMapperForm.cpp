/*
 * A preview dialog for the colour-mapper operation. The constructor takes per-plane histograms of
 * the original, then builds the preset, plane, expression, histogram and map widgets around the
 * base form's three value rows, and shows the model. Every user edit goes to
 * TColorMapperDialogModel first. ShowModel then copies the model into the widgets with showing_
 * set, so their signals do not feed back. Changed copies the model's values into the shared
 * TMapperPreviewState and bumps the revision parameter, so a new preview is scheduled. The map
 * box, the mouse labels, Save and the context menu's automatic settings all use the shown plane's
 * histogram or table.
 */
#include "app/ui/dialogs/ColorMapperForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/dialogs/BalanceCurvePanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/InputText.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/formats/FileDialogs.h"
#include "processing/tone/ColorMapFile.h"

namespace pixtrel {

// The values the preview worker reads; written on the main thread.
struct TMapperPreviewState {
  // Guards Values: the main thread writes it in Changed and the preview filter copies it out. Each
  // side holds the lock only for that copy.
  std::mutex Lock;
  // Starts from the operation's own parameter list, so a preview that runs before the first
  // Changed still has a full set of values.
  TParameterValues Values{CommandRow(TCommandId::ColorMapper).parameters};
};

namespace {

QString MapperLabel(std::string_view name) { return ParameterLabel(CommandParameter(TCommandId::ColorMapper, name)); }

// Index of the fourth row given to the base form, the one with range 0 to 1e9. It carries no image
// setting; only revision_ is written there.
constexpr size_t kRevisionParameter = 3;
// Counts drawn full height in the square-root view of a histogram.
constexpr double kSqrtScale = 1 << 20;

// The preview: the operation's own tables on a copy of the original.
TPreviewFilter MapperFilter(std::shared_ptr<TMapperPreviewState> state) {
  // The unnamed vector and atomic arguments are not read. The tables are built from the original
  // and the copied values alone.
  return [state](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                 const std::atomic<bool>&) {
    // Copies the values under the lock and releases it before the table work. This keeps the main
    // thread from waiting on a long preview.
    TParameterValues values = [&] {
      std::lock_guard<std::mutex> guard(state->Lock);
      return state->Values;
    }();
    // The tables come from the original, never from dest, so repeated previews do not compound.
    const TColorMapperTables mapping = ColorMapperTablesFor(original, values);
    dest = original;
    ApplyColorMapperTables(dest, mapping.Plane, mapping.Tables);
  };
}

// A 256-pixel grey ramp under a drawing, from black at level 0 to white at 255.
QLabel* GrayRamp() {
  // 256 columns, one per level, so it lines up with a 256-wide histogram or map drawn above it.
  QImage ramp(256, 10, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < ramp.height(); ++y) ramp.setPixel(x, y, qRgb(x, x, x));
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(ramp));
  return label;
}

// The histogram as the view draws it: the counts, or their square roots scaled so that the
// tallest bin keeps its full height.
THistogram ViewedHistogram(const THistogram& histogram, bool squareRoot, uint64_t& scale) {
  // The tallest bin, raised to 1 so an all-zero histogram still gives a nonzero scale.
  scale = std::max<uint64_t>(HistogramMax(histogram), 1);
  if (!squareRoot) return histogram;
  THistogram viewed = histogram;
  // Worked example: a tallest bin of 10000 gives 100. A bin of 2500 then becomes sqrt 50 / 100 ×
  // 1048576 = 524288, which is half height.
  const double tallest = std::sqrt(double(scale));
  for (auto& bin : viewed.Bins)
    bin = static_cast<uint64_t>(std::llround(std::sqrt(double(bin)) / tallest * kSqrtScale));
  // In the square-root view every bin is expressed against kSqrtScale, so the caller draws with
  // that scale instead of the raw maximum.
  scale = static_cast<uint64_t>(kSqrtScale);
  return viewed;
}

}  // namespace

TColorMapperForm::TColorMapperForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                   const TColorMapperDialogModel* start)
    : TColorMapperForm(target, owner, std::move(refreshOwner), start, std::make_shared<TMapperPreviewState>()) {}

// The base initialiser runs before state_ is set. So MapperFilter takes its own copy of the shared
// pointer before state is moved into state_, and the filter and the form share one
// TMapperPreviewState.
TColorMapperForm::TColorMapperForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                   const TColorMapperDialogModel* start, std::shared_ptr<TMapperPreviewState> state)
    : TImageManipulationBaseForm("Color mapper", "TColorMapperForm",
                                 {{"", 0, 1, 0}, {"", 0, 1, 0}, {"", 0, 1, 0}, {"", 0, 1e9, 0}}, MapperFilter(state),
                                 true, target, owner, std::move(refreshOwner)),
      state_(std::move(state)),
      model_(target.PixelFormat() == TPixelFormat::Bgr24),
      pixelCount_(int64_t{target.Width()} * target.Height()) {
  // Only a model made for the same kind of image is reused as the starting state. A saved colour
  // state is never applied to an image without planes, or the other way round.
  const bool color = model_.PlanesOffered();
  if (start != nullptr && start->PlanesOffered() == color) model_ = *start;
  const TProgramSetup* setup = ProgramSetup();
  // Falls back to "hx" both when there is no program setup and when the setting is absent.
  pixelCountExpression_ = setup != nullptr ? setup->ReadStringDef("PixelCountExpression", "hx") : "hx";
  // Five planes for a colour image. Otherwise only the All slot is filled and the other four stay
  // empty, which is safe because ShownPlane returns All there.
  for (int32_t plane = 0; plane < 5; ++plane)
    if (color || plane == static_cast<int32_t>(TColorPlane::All))
      histograms_[size_t(plane)] = ColorPlaneHistogram(target, static_cast<TColorPlane>(plane));
  BuildControls();
  SetCompact(setup != nullptr && setup->ReadBoolDef("SimpleColorMapper", false));
  ShowModel();
}

void TColorMapperForm::BuildControls() {
  // Assumes the base form's layout is a grid. The new rows go at grid rows 4 to 7, and the button
  // box is then moved below them to row 8.
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();

  auto* presets = new QHBoxLayout;
  presetBox_ = new QComboBox;
  presetBox_->setObjectName("PresetBox");
  for (int32_t i = 0; i < kColorMapperPresetCount; ++i)
    presetBox_->addItem(QString::fromStdString(ColorMapperPresetName(static_cast<TColorMapperPreset>(i))), i);
  auto* load = new QPushButton("&Load");
  auto* save = new QPushButton("Sa&ve");
  smoothButton_ = new QPushButton("&Smooth");
  presets->addWidget(new QLabel(MapperLabel("preset")));
  presets->addWidget(presetBox_, 1);
  presets->addWidget(smoothButton_);
  presets->addWidget(load);
  presets->addWidget(save);
  grid->addLayout(presets, 4, 0, 1, 3);

  expressionRow_ = new QWidget;
  auto* expression = new QHBoxLayout(expressionRow_);
  expression->setContentsMargins(0, 0, 0, 0);
  expressionEdit_ = new QLineEdit;
  colorRangeBox_ = new QCheckBox(MapperLabel("color-range-0-1"));
  expression->addWidget(new QLabel(MapperLabel("map-function")));
  expression->addWidget(new QLabel("T(x)="));
  expression->addWidget(expressionEdit_, 1);
  expression->addWidget(colorRangeBox_);
  grid->addWidget(expressionRow_, 5, 0, 1, 3);

  auto* planes = new QHBoxLayout;
  planeBox_ = new QComboBox;
  planeBox_->setObjectName("PlaneSelector");
  for (int32_t i = 0; i < 5; ++i)
    planeBox_->addItem(QString::fromStdString(ColorPlaneName(static_cast<TColorPlane>(i))), i);
  auto* planeLabel = new QLabel("&Color plane:");
  planeLabel->setBuddy(planeBox_);
  planeLabel->setVisible(model_.PlanesOffered());
  planeBox_->setVisible(model_.PlanesOffered());
  sqrtBox_ = new QCheckBox("Sqrt. histogram");
  windowMode_ = new QPushButton("> <");
  windowMode_->setToolTip("Change window mode");
  planes->addWidget(planeLabel);
  planes->addWidget(planeBox_);
  planes->addWidget(sqrtBox_);
  planes->addStretch();
  planes->addWidget(windowMode_);
  grid->addLayout(planes, 6, 0, 1, 3);

  auto* boxes = new QHBoxLayout;
  histogramBox_ = BuildHistogramBox();
  boxes->addWidget(histogramBox_);
  boxes->addWidget(BuildMapBox());
  grid->addLayout(boxes, 7, 0, 1, 3);
  grid->addWidget(buttons, 8, 0, 1, 3);

  connect(presetBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // showing_ keeps ShowModel's own setCurrentIndex from being taken as a user choice. An index
    // of -1 comes from a box with nothing selected.
    if (showing_ || index < 0) return;
    model_.SetPreset(static_cast<TColorMapperPreset>(presetBox_->itemData(index).toInt()));
    ShowModel();
  });
  connect(planeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_ || index < 0) return;
    model_.SetPlane(static_cast<TColorPlane>(planeBox_->itemData(index).toInt()));
    ShowModel();
  });
  connect(sqrtBox_, &QCheckBox::toggled, this, [this] { ShowHistogram(); });
  connect(windowMode_, &QPushButton::clicked, this, [this] {
    // Compact means the histogram box is hidden. A click hides it when it is shown and shows it
    // when it is hidden, and the choice is kept in the "SimpleColorMapper" setting.
    const bool compact = !histogramBox_->isHidden();
    SetCompact(compact);
    if (TProgramSetup* setup = ProgramSetup()) setup->WriteBool("SimpleColorMapper", compact);
  });
  connect(smoothButton_, &QPushButton::clicked, this, [this] {
    // Smooths the table of the shown plane, as the map box draws it.
    model_.Smooth(shownTable_);
    Changed();
  });
  for (size_t i = 0; i < 3; ++i) {
    // The base form moves the edit with its track bar, so the edit reports both.
    connect(RowEdit(i), &QDoubleSpinBox::valueChanged, this, [this, i](double value) {
      if (showing_) return;
      model_.SetRowValue(i, value);
      Changed();
    });
  }
  // textEdited fires only for user typing, not for ShowModel's setText. That is why this handler
  // needs no showing_ check.
  connect(expressionEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetExpression(text.toStdString());
    Changed();
  });
  connect(colorRangeBox_, &QCheckBox::toggled, this, [this](bool checked) {
    if (showing_) return;
    model_.SetColorRange01(checked);
    Changed();
  });
  // "&Reset": the base puts its rows back; the preset starts again on every plane.
  for (QPushButton* button : buttons->findChildren<QPushButton*>())
    if (button->text() == "&Reset")
      connect(button, &QPushButton::clicked, this, [this] {
        // Setting the current preset again reloads its starting values on every plane.
        model_.SetPreset(model_.Preset());
        ShowModel();
      });
  connect(load, &QPushButton::clicked, this, [this] { AskLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { AskSave(); });
  // Markers or the table itself follow the mouse; the curve's marker rows show the picked point.
  connect(mapView_, &TBalanceCurvePanel::Pressed, this, [this](int x, int y) {
    // The press is resolved against the table currently drawn, so it matches what the user sees.
    model_.PressMap(shownTable_, x, y);
    ShowModel();
  });
  connect(mapView_, &TBalanceCurvePanel::Dragged, this, [this](int x, int y) {
    model_.DragMap(x, y);
    ShowModel();
  });
  connect(mapView_, &TBalanceCurvePanel::DeleteRequested, this, [this](int x, int y) {
    // Deleting a point under the mouse is only offered for the drawn-curve preset. PressCurve
    // first selects the point at the position, then it is removed.
    if (model_.Preset() != TColorMapperPreset::DefineCurve) return;
    model_.PressCurve(x, y);
    model_.DeleteCurvePoint();
    ShowModel();
  });
  for (TBalanceCurvePanel* view : {mapView_, histogramView_}) {
    view->setMouseTracking(true);
    // Hovering over either view updates the level labels. Both views share the 0 to 255 horizontal
    // scale.
    connect(view, &TBalanceCurvePanel::Hovered, this, [this](int x, int) { ShowLevel(x); });
  }
}

QGroupBox* TColorMapperForm::BuildHistogramBox() {
  auto* box = new QGroupBox("Histogram");
  auto* layout = new QVBoxLayout(box);
  histogramView_ = new TBalanceCurvePanel;
  histogramView_->setObjectName("HistogramView");
  infoLabel_ = new QLabel;
  infoLabel_->setObjectName("HistogramInfoLabel");
  layout->addWidget(histogramView_);
  layout->addWidget(GrayRamp());
  layout->addWidget(infoLabel_);
  return box;
}

QGroupBox* TColorMapperForm::BuildMapBox() {
  auto* box = new QGroupBox("Color map");
  auto* layout = new QVBoxLayout(box);
  mapView_ = new TBalanceCurvePanel;
  mapView_->setObjectName("ColorMapView");
  mapView_->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(mapView_);
  layout->addWidget(GrayRamp());
  levelLabel_ = new QLabel("Level:");
  levelLabel_->setObjectName("LevelLabel");
  pixelCountLabel_ = new QLabel("Pixel count:");
  pixelCountLabel_->setObjectName("PixelCountLabel");
  pixelCountLabel_->setToolTip("Click to edit the pixel count expression");
  pixelCountLabel_->setCursor(Qt::PointingHandCursor);
  // The form filters this label's events so a click on it can open the expression editor; see
  // eventFilter.
  pixelCountLabel_->installEventFilter(this);
  layout->addWidget(levelLabel_);
  layout->addWidget(pixelCountLabel_);
  layout->addStretch();
  return box;
}

void TColorMapperForm::ShowModel() {
  // Every widget update below would otherwise re-enter the model through the signal handlers set
  // up in BuildControls.
  showing_ = true;
  presetBox_->setCurrentIndex(presetBox_->findData(static_cast<int>(model_.Preset())));
  planeBox_->setCurrentIndex(planeBox_->findData(static_cast<int>(model_.Plane())));
  for (size_t i = 0; i < 3; ++i) {
    const TMapperRow& row = model_.Rows()[i];
    // A row with an empty label is unused by the current preset and is hidden.
    const bool shown = !row.Label.empty();
    ShowRow(i, shown);
    if (shown)
      ConfigureRow(i, {QString::fromStdString(row.Label), row.Minimum, row.Maximum, row.Default}, row.Minimum,
                   row.Maximum, row.Decimals, model_.RowValue(i));
  }
  expressionRow_->setVisible(model_.Preset() == TColorMapperPreset::Expression);
  expressionEdit_->setText(QString::fromStdString(model_.Expression()));
  colorRangeBox_->setChecked(model_.ColorRange01());
  // Cleared before ShowHistogram and Changed. Those calls do not set widgets that feed the model,
  // and Changed must run to publish the new values.
  showing_ = false;
  ShowHistogram();
  Changed();
}

void TColorMapperForm::Changed() {
  // Values are taken outside the lock so the lock covers only the assignment.
  const TParameterValues values = model_.Values();
  {
    std::lock_guard<std::mutex> guard(state_->Lock);
    state_->Values = values;
  }
  ShowTable();
  revision_ += 1;
  // Always increments, even when the values are unchanged. This makes each call a new parameter
  // value for the controller.
  Controller().SetParam(kRevisionParameter, revision_);
}

void TColorMapperForm::ShowHistogram() {
  // For an image without planes the histogram is always the All one, whatever plane the model
  // holds.
  const THistogram& histogram = histograms_[size_t(ShownPlane())];
  uint64_t scale = 1;
  const THistogram viewed = ViewedHistogram(histogram, sqrtBox_->isChecked(), scale);
  // The view's slots are red, green and blue; the whole-image planes are drawn in all three.
  std::array<bool, 3> shown{true, true, true};
  switch (model_.Plane()) {
    case TColorPlane::Blue: shown = {false, false, true}; break;
    case TColorPlane::Green: shown = {false, true, false}; break;
    case TColorPlane::Red: shown = {true, false, false}; break;
    default: break;
  }
  if (!model_.PlanesOffered()) shown = {true, true, true};
  // The same histogram fills all three colour slots. The mask picks which slots are drawn, so a
  // single plane appears in its own colour and All in all three.
  histogramView_->SetHistograms({viewed, viewed, viewed}, {scale, scale, scale}, shown);
  const QColor none(Qt::transparent);
  // Clears any curves so the histogram box shows bars only.
  histogramView_->SetCurves({}, {none, none, none});
  infoLabel_->setText(QString::fromStdString(ColorMapperStatisticsText(HistogramStats(histogram))));
}

void TColorMapperForm::ShowTable() {
  const TParameterValues values = model_.Values();
  const TColorPlane plane = ShownPlane();
  try {
    // On failure shownTable_ keeps the previous table, so the map box and labels show the last
    // good result.
    shownTable_ = ColorMapperTableFor(values, plane, histograms_[size_t(plane)], pixelCount_);
  } catch (const std::exception&) {
    return;  // a colour-map file that went away: the preview reports it
  }
  const QColor black(Qt::black);
  mapView_->SetCurves({shownTable_, shownTable_, shownTable_}, {black, black, black});
  mapView_->SetPoints(model_.MarkerPoints());
  // shownLevel_ stays -1 until the mouse first hovers a view. Until then there are no level labels
  // to refresh.
  if (shownLevel_ >= 0) ShowLevel(shownLevel_);
}

TColorPlane TColorMapperForm::ShownPlane() const { return model_.PlanesOffered() ? model_.Plane() : TColorPlane::All; }

void TColorMapperForm::ShowLevel(int level) {
  // Clamped because the mouse can report positions just outside the 256-level range. The result
  // indexes shownTable_ directly.
  shownLevel_ = std::clamp(level, 0, 255);
  const TColorPlane plane = ShownPlane();
  levelLabel_->setText(QString("Level: %1 -> %2").arg(shownLevel_).arg(shownTable_[size_t(shownLevel_)]));
  const std::string count = PixelCountText(pixelCountExpression_, histograms_[size_t(plane)], shownLevel_, pixelCount_,
                                           plane == TColorPlane::All ? 3 : 1);
  pixelCountLabel_->setText("Pixel count: " + QString::fromStdString(count));
}

void TColorMapperForm::SetPixelCountExpression(const QString& expression) {
  pixelCountExpression_ = expression.toStdString();
  // Persisted at once, so later openings start with the same expression.
  if (TProgramSetup* setup = ProgramSetup()) setup->WriteString("PixelCountExpression", pixelCountExpression_);
  if (shownLevel_ >= 0) ShowLevel(shownLevel_);
}

void TColorMapperForm::EditPixelCountExpression() {
  QString expression = QString::fromStdString(pixelCountExpression_);
  // The expression is replaced only when the input dialog is accepted.
  if (InputText("Edit expression", "Pixel count (symbols t, p, x, hx, count):", expression, false, {}, 300, this))
    SetPixelCountExpression(expression);
}

bool TColorMapperForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pixelCountLabel_ && event->type() == QEvent::MouseButtonRelease) {
    EditPixelCountExpression();
    // The release is consumed so the label does nothing else with it.
    return true;
  }
  return TImageManipulationBaseForm::eventFilter(watched, event);
}

void TColorMapperForm::SetCompact(bool compact) {
  histogramBox_->setHidden(compact);
  windowMode_->setText(compact ? "< >" : "> <");
}

void TColorMapperForm::LoadMap(const QString& fileName) {
  TLut check;
  // Loads into a throwaway table only to check the file. A failure throws before the model, the
  // folder setting or the preview change, and AskLoad reports it.
  LoadColorMap(check, fileName.toStdString());  // refuses a bad file before it becomes a value
  model_.SetMapFile(fileName.toStdString());
  SetColorMapFolder(QFileInfo(fileName).absolutePath().toStdString());
  Changed();
}

void TColorMapperForm::SaveMap(const QString& fileName) const {
  // Saves the shown plane's table as drawn, not the tables of the other planes.
  SaveColorMap(shownTable_, fileName.toStdString());
  SetColorMapFolder(QFileInfo(fileName).absolutePath().toStdString());
}

namespace {

// The file dialogs open in the folder of the last colour-map file.
QString ColorMapStartPath() {
  // The trailing slash makes the dialog open inside the folder rather than select it by name.
  return ColorMapFolder().empty() ? QString() : QString::fromStdString(ColorMapFolder()) + '/';
}

}  // namespace

void TColorMapperForm::AskLoad() {
  QString path = ColorMapStartPath();
  if (!OpenFileDialog(path, kColorMapLoadFilter, 0, this)) return;
  try {
    LoadMap(path);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
  }
}

void TColorMapperForm::AskSave() {
  QString path = ColorMapStartPath();
  if (!SaveFileDialog(path, kColorMapSaveFilter, 0, this)) return;
  // A name typed without an extension gets ".col".
  if (QFileInfo(path).suffix().isEmpty()) path += ".col";
  try {
    SaveMap(path);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
  }
}

void TColorMapperForm::contextMenuEvent(QContextMenuEvent* event) {
  const TColorMapperPreset preset = model_.Preset();
  // Taken once when the menu opens. The automatic actions use this plane's histogram even if the
  // plane changes later.
  const THistogram& histogram = histograms_[size_t(ShownPlane())];
  QMenu menu(this);
  menu.addAction("Load", this, [this] { AskLoad(); });
  menu.addAction("Save", this, [this] { AskSave(); });
  menu.addAction("Reset", this, [this] {
    model_.SetPreset(model_.Preset());
    ShowModel();
  });
  auto automatic = [&](const char* caption, bool offered, void (TColorMapperDialogModel::*set)(const THistogram&)) {
    if (!offered) return;
    // Capturing the histogram by reference holds only while menu.exec runs, which is synchronous.
    // The actions fire before this function returns.
    menu.addAction(caption, this, [this, &histogram, set] {
      (model_.*set)(histogram);
      ShowModel();
    });
  };
  const bool exposure = preset == TColorMapperPreset::Exposure;
  auto pick = [&](const char* caption, bool offered, void (TColorMapperDialogModel::*set)(TColor)) {
    if (!offered) return;
    menu.addAction(caption, this, [this, set] {
      // The model is only changed later, from mousePressEvent, when the pick completes with a
      // colour.
      StartColorPick([this, set](TColor color) {
        (model_.*set)(color);
        ShowModel();
      });
    });
  };
  pick("Select &black point", exposure, &TColorMapperDialogModel::PickBlackPoint);
  pick("Select &white point", exposure, &TColorMapperDialogModel::PickWhitePoint);
  automatic("Auto set black/white points", exposure, &TColorMapperDialogModel::AutoBlackWhite);
  automatic("Auto set &gamma", exposure, &TColorMapperDialogModel::AutoGamma);
  pick("Adjust white balance", model_.PlanesOffered(), &TColorMapperDialogModel::AdjustWhiteBalance);
  automatic("Auto set threshold", preset == TColorMapperPreset::Threshold, &TColorMapperDialogModel::AutoThreshold);
  automatic("Auto set zero point", preset == TColorMapperPreset::ZeroPoint, &TColorMapperDialogModel::AutoZeroPoint);
  menu.exec(event->globalPos());
}

namespace {

constexpr double kPickingOpacity = 0.25;

// The colour under Global: drawn by the program's own window there (not this dialog), or else
// taken from the screen. Null when neither gives a pixel.
std::optional<TColor> ColorAt(const QWidget* dialog, QPoint global) {
  QImage pixel;
  QWidget* under = QApplication::widgetAt(global);
  // Skips this dialog's own window: it is translucent while picking, so its pixels would not show
  // what lies under it.
  if (under != nullptr && under->window() != dialog) {
    pixel = under->grab(QRect(under->mapFromGlobal(global), QSize(1, 1))).toImage();
  } else if (QScreen* screen = QGuiApplication::screenAt(global)) {
    // grabWindow(0, ...) takes coordinates relative to the screen, so the screen's top-left is
    // subtracted from the global point.
    const QPoint at = global - screen->geometry().topLeft();
    pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  }
  if (pixel.isNull()) return std::nullopt;
  const QRgb rgb = pixel.pixel(0, 0);
  return MakeColor(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                   static_cast<uint8_t>(qBlue(rgb)));
}

}  // namespace

void TColorMapperForm::StartColorPick(std::function<void(TColor)> picked) {
  colorPicked_ = std::move(picked);
  setWindowOpacity(kPickingOpacity);
  // Grabbing the mouse routes the next click here even when it lands outside the dialog.
  grabMouse(Qt::CrossCursor);
}

void TColorMapperForm::mousePressEvent(QMouseEvent* event) {
  if (!colorPicked_) return TImageManipulationBaseForm::mousePressEvent(event);
  // The callback is moved out and cleared before it runs. Picking ends on any button, and the
  // callback can safely start a new pick.
  const std::function<void(TColor)> picked = std::move(colorPicked_);
  colorPicked_ = nullptr;
  releaseMouse();
  setWindowOpacity(1);
  if (event->button() != Qt::LeftButton) return;  // another button gives up
  // If no pixel could be read, the pick ends without calling the callback.
  if (const std::optional<TColor> color = ColorAt(this, event->globalPosition().toPoint())) picked(*color);
}

void TColorMapperForm::keyPressEvent(QKeyEvent* event) {
  // Delete removes the selected marker only when markers exist. Otherwise the key goes to the base
  // form.
  if (event->key() == Qt::Key_Delete && !model_.MarkerPoints().empty()) {
    model_.DeleteMarker();
    ShowModel();
    return;
  }
  TImageManipulationBaseForm::keyPressEvent(event);
}

void TColorMapperForm::accept() {
  // The preview goes; the operation itself runs once more from the values.
  Controller().Cancel();
  RefreshOwner();
  // Calls TStyleForm's accept directly, skipping TImageManipulationBaseForm::accept.
  TStyleForm::accept();
}

}  // namespace pixtrel

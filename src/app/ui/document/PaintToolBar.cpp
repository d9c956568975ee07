/*
 * Builds the "Tools" tool bar and the painting tools menu, and owns the pen setup, the paint
 * session, the mouse mode and the selection ratio that all image windows share. Mode, tool and
 * option changes update pen_ and the visible option buttons, then ApplyToWindows or BrushChanged
 * push the state to every plain image window in the workspace. Windows get the shared state once
 * through Attach. The wheel over the tool, size and feather buttons steps their values. Map
 * windows are never touched, and the painting actions are disabled while no image window is
 * active.
 */
#include "app/ui/document/PaintToolBar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QInputDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <optional>

#include "app/ui/document/PlainImageWindow.h"
#include "formats/ui/ColorChoice.h"

namespace pixtrel {

namespace {

// The option buttons a tool shows.
enum TOption : uint8_t {
  // Bit flags that are combined in TToolEntry::options.
  kSize = 1,
  kFeather = 2,
  kShape = 4,
  kTolerance = 8,
  kLeftColor = 16,
  kOtherColors = 32,
};

// One row of the tool menu: the tool, its object name, its caption, its status and tool tip, the
// option buttons it shows, and whether a separator goes before it.
struct TToolEntry {
  TPaintTool tool;
  const char* name;
  const char* caption;
  const char* hint;
  uint8_t options;
  bool separatorBefore;
};

// Size, feather and shape, value 7, shared by the retouching tools.
constexpr uint8_t kRetouchOptions = kSize | kFeather | kShape;

// In the order of the tool menu.
constexpr std::array<TToolEntry, 10> kTools{{
    {TPaintTool::Pen, "PenToolItem", "Pen", "Pen (Ctrl+Click to pick up color)",
     kRetouchOptions | kLeftColor | kOtherColors, false},
    {TPaintTool::Clone, "CloneToolItem", "Clone", "Clone (Ctrl+Click to set source)", kRetouchOptions, false},
    {TPaintTool::SpotHealing, "SpotHealingToolItem", "Spot healing", "Spot healing", kRetouchOptions, false},
    {TPaintTool::Push, "PushToolItem", "Push", "Push", kRetouchOptions, false},
    {TPaintTool::Smooth, "SmoothToolItem", "Smooth", "Smooth", kRetouchOptions, false},
    {TPaintTool::Sharpen, "SharpenToolItem", "Sharpen", "Sharpen", kRetouchOptions, false},
    {TPaintTool::ColorCurve, "ColorCurveToolItem", "Color curve",
     "Color curve (Set curve in the Histogram and color curves dialog)", kRetouchOptions, false},
    {TPaintTool::Fill, "FillToolItem", "Fill", "Fill", kRetouchOptions | kTolerance | kLeftColor | kOtherColors, false},
    {TPaintTool::PaintSelection, "PaintSelectionToolItem", "Paint selection", "Paint selection",
     kSize | kShape | kLeftColor, true},
    {TPaintTool::SelectionWand, "SelectionWandToolItem", "Selection wand", "Selection wand",
     kSize | kShape | kTolerance | kLeftColor, false},
}};

// Returns the tool's row in the table.
const TToolEntry& EntryOf(TPaintTool tool) {
  for (const TToolEntry& entry : kTools)
    if (entry.tool == tool) return entry;
  // A tool missing from the table gets the Pen row.
  return kTools[0];
}

// A 16 x 16 framed swatch of Color.
QIcon SwatchIcon(TColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // A one-pixel black frame on the border of the 16 x 16 pixmap.
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

// A selection ratio choice: its caption and its width / height ratio, where 0 means free.
struct TRatioChoice {
  const char* caption;
  double ratio;
};

constexpr std::array<TRatioChoice, 8> kRatios{{{"Free", 0},
                                               {"1:1", 1},
                                               {"4:3", 4.0 / 3},
                                               {"3:2", 1.5},
                                               {"16:9", 16.0 / 9},
                                               {"3:4", 0.75},
                                               {"2:3", 2.0 / 3},
                                               {"9:16", 9.0 / 16}}};

}  // namespace

TPaintToolBar::TPaintToolBar(QMdiArea* workspace, QWidget* parent)
    : QObject(parent), workspace_(workspace), parentWidget_(parent), toolBar_(new QToolBar("Tools", parent)) {
  toolBar_->setObjectName("ToolBar");
  BuildModeActions();
  BuildToolMenu();
  BuildOptionActions();
  ratioBox_ = new QComboBox(toolBar_);
  ratioBox_->setObjectName("SelectionRatioBox");
  ratioBox_->setToolTip("Selection width/height ratio");
  // A tool bar control must not take the keyboard from the document windows.
  ratioBox_->setFocusPolicy(Qt::NoFocus);
  // Each item stores its ratio as item data, which the index handler reads back.
  for (const TRatioChoice& choice : kRatios) ratioBox_->addItem(choice.caption, choice.ratio);
  connect(ratioBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    ratio_ = ratioBox_->itemData(index).toDouble();
    ApplyToWindows();
  });
  toolBar_->addWidget(ratioBox_);
  // ChooseTool switches to painting mode, so the mode is set back to rectangle select afterwards;
  // the bar starts in rectangle select with the Pen as the current tool.
  ChooseTool(TPaintTool::Pen);
  SetMouseMode(TMouseMode::RectangleSelect);
  // The wheel filter only applies to these three buttons; eventFilter relies on that.
  for (QAction* action : {painting_, brushSize_, feather_})
    if (QWidget* button = toolBar_->widgetForAction(action)) button->installEventFilter(this);
  connect(workspace_, &QMdiArea::subWindowActivated, this, &TPaintToolBar::FollowActiveWindow);
  // Sets the enabled state for the window that is already active.
  FollowActiveWindow();
}

// The painting tools work on an image window's image and selection: nothing for them to do
// without one (no window, or a map window active).
void TPaintToolBar::FollowActiveWindow() {
  const bool imageWindow = ActiveDocumentWindow(*workspace_) != nullptr;
  painting_->setEnabled(imageWindow);
  for (QAction* action : toolActions_) action->setEnabled(imageWindow);
}

bool TPaintToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
  // A wheel event with no vertical movement is swallowed without stepping.
  if (delta == 0) return true;
  const int32_t step = delta > 0 ? 1 : -1;
  // Any watched button other than the painting and size buttons is taken to be the feather button.
  if (watched == toolBar_->widgetForAction(painting_))
    StepTool(step);
  else
    StepOption(watched == toolBar_->widgetForAction(brushSize_) ? brushSize_ : feather_, step);
  // Wheel events over these buttons never reach the tool bar.
  return true;
}

void TPaintToolBar::StepOption(QAction* option, int32_t step) {
  double value = 0;
  if (option == brushSize_) {
    // The size goes through SetSize, while the feather is clamped here to 0..255 before
    // SetFeather.
    pen_.SetSize(pen_.size + step);
    value = pen_.size;
  } else {
    pen_.SetFeather(std::clamp(pen_.feather + step, 0.0, 255.0));
    value = pen_.feather;
  }
  BrushChanged();
  // The new value shows in the main window's status bar, e.g. "Brush size: 12.0".
  if (auto* window = qobject_cast<QMainWindow*>(parentWidget_))
    window->statusBar()->showMessage(option->text() + ": " + QString::number(value, 'f', 1));
}

// The next or previous tool of the menu that can be chosen, wrapping around.
void TPaintToolBar::StepTool(int32_t step) {
  const auto count = static_cast<int32_t>(kTools.size());
  int32_t index = 0;
  while (index < count && kTools[static_cast<size_t>(index)].tool != pen_.tool) ++index;
  for (int32_t tried = 0; tried < count; ++tried) {
    // Adding count keeps the sum positive for step -1. Example with 10 tools: from Pen at index 0,
    // step -1 gives 9, the Selection wand; from index 9, step +1 gives 0.
    index = (index + step + count) % count;
    const TPaintTool tool = kTools[static_cast<size_t>(index)].tool;
    // Disabled tools are skipped. After count tries with none enabled, the tool stays as it was.
    if (toolActions_[static_cast<size_t>(tool)]->isEnabled()) {
      ChooseTool(tool);
      return;
    }
  }
}

void TPaintToolBar::BuildModeActions() {
  modes_ = new QActionGroup(this);
  const auto addMode = [this](const char* name, const QString& caption, TMouseMode mode) {
    QAction* action = toolBar_->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    // All modes are in one exclusive action group, so checking one unchecks the others.
    modes_->addAction(action);
    connect(action, &QAction::triggered, this, [this, mode] { SetMouseMode(mode); });
    return action;
  };
  moveView_ = addMode("MoveViewToolItem", "Move view tool", TMouseMode::MoveView);
  zoom_ = addMode("ZoomToolItem", "Zoom in/out tool", TMouseMode::Zoom);
  rectangleSelect_ = addMode("RectangleSelectToolItem", "Rectangle select tool", TMouseMode::RectangleSelect);
  // The painting action's text and tip are replaced by those of the chosen tool.
  painting_ = addMode("PaintToolItem", "Pen", TMouseMode::Painting);
}

void TPaintToolBar::BuildToolMenu() {
  toolMenu_ = new QMenu("Painting tools", parentWidget_);
  toolMenu_->setObjectName("PaintingToolsMenu");
  // The list is indexed by the tool's enum value, not by its row in the menu.
  toolActions_.assign(kTools.size(), nullptr);
  for (const TToolEntry& entry : kTools) {
    if (entry.separatorBefore) toolMenu_->addSeparator();
    QAction* action = toolMenu_->addAction(entry.caption);
    action->setObjectName(entry.name);
    action->setStatusTip(entry.hint);
    action->setToolTip(entry.hint);
    const TPaintTool tool = entry.tool;
    connect(action, &QAction::triggered, this, [this, tool] { ChooseTool(tool); });
    toolActions_[static_cast<size_t>(tool)] = action;
  }
  painting_->setMenu(toolMenu_);
  // MenuButtonPopup: a click enters painting mode with the current tool, and the arrow opens the
  // tool menu.
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(painting_)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

QAction* TPaintToolBar::AddOption(const char* name, const QString& caption) {
  QAction* action = toolBar_->addAction(caption);
  action->setObjectName(name);
  action->setToolTip(caption);
  return action;
}

void TPaintToolBar::BuildOptionActions() {
  toolBar_->addSeparator();
  brushSize_ = AddOption("BrushSizeItem", "Brush size");
  connect(brushSize_, &QAction::triggered, this, &TPaintToolBar::AskBrushSize);
  feather_ = AddOption("FeatherItem", "Feather");
  connect(feather_, &QAction::triggered, this, &TPaintToolBar::AskFeather);
  shape_ = AddOption("BrushShapeItem", "Brush shape");
  auto* shapes = new QMenu(parentWidget_);
  connect(shapes->addAction("1"), &QAction::triggered, this, [this] { SetShape(TBrushShape::Round); });
  connect(shapes->addAction("2"), &QAction::triggered, this, [this] { SetShape(TBrushShape::Square); });
  shape_->setMenu(shapes);
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(shape_)))
    button->setPopupMode(QToolButton::InstantPopup);
  tolerance_ = AddOption("ToleranceItem", "Tolerance");
  connect(tolerance_, &QAction::triggered, this, &TPaintToolBar::AskTolerance);
  const std::array<std::pair<const char*, const char*>, 3> colors{{{"LeftButtonColorItem", "Left button color"},
                                                                   {"RightButtonColorItem", "Right button color"},
                                                                   {"MiddleButtonColorItem", "Middle button color"}}};
  for (size_t i = 0; i < colors.size(); ++i) {
    colorActions_[i] = AddOption(colors[i].first, colors[i].second);
    // The three colour rows are in TPaintButton order, so index i is button i.
    const auto button = static_cast<TPaintButton>(i);
    connect(colorActions_[i], &QAction::triggered, this, [this, button] { ChooseButtonColor(button); });
  }
  UpdateSwatches();
}

void TPaintToolBar::AddToMenu(QMenu* tools) {
  tools->addAction(moveView_);
  tools->addAction(zoom_);
  tools->addAction(rectangleSelect_);
  tools->addSeparator();
  // The same action objects are shared with the tool bar, so checked and enabled states follow in
  // both places.
  tools->addActions(toolMenu_->actions());
  tools->addSeparator();
  tools->addAction(brushSize_);
  tools->addAction(feather_);
  tools->addAction(tolerance_);
  for (QAction* action : colorActions_) tools->addAction(action);
}

void TPaintToolBar::Attach(TPlainImageWindow* window) {
  // Every window points at this bar's session and brush outline, so later changes need no copy.
  window->SetPaintSession(&session_);
  window->SetBrushOutline(&pen_.outline);
  window->SetMouseMode(mode_);
  window->SetSelectionRatio(ratio_);
  // Each colour picked with Ctrl+Click refreshes the swatches and notifies listeners.
  connect(window, &TPlainImageWindow::ColorPicked, this, [this] {
    UpdateSwatches();
    emit ColorsChanged();
  });
  // The clone source compares bitmaps by address; a closed window's must not match a new one.
  const TLinearBitmap* image = &window->Document().Image();
  connect(window, &QObject::destroyed, this, [this, image] {
    if (pen_.snapshotOf == image) pen_.snapshotOf = nullptr;
  });
}

TButtonColors TPaintToolBar::Colors() const {
  return {pen_.buttonColors[0], pen_.buttonColors[1], pen_.buttonColors[2]};
}

void TPaintToolBar::SetButtonColor(TPaintButton button, TColor color) {
  pen_.buttonColors[static_cast<size_t>(button)] = color;
  UpdateSwatches();
  emit ColorsChanged();
}

void TPaintToolBar::SetMouseMode(TMouseMode mode) {
  mode_ = mode;
  // Any mode other than move view, zoom or painting checks the rectangle select action.
  QAction* checked = mode == TMouseMode::MoveView   ? moveView_
                     : mode == TMouseMode::Zoom     ? zoom_
                     : mode == TMouseMode::Painting ? painting_
                                                    : rectangleSelect_;
  checked->setChecked(true);
  // The option buttons depend on the mode as well as on the tool, so they are recomputed on every
  // mode change.
  ShowOptionsOf(pen_.tool);
  ApplyToWindows();
}

void TPaintToolBar::ChooseTool(TPaintTool tool) {
  pen_.SelectTool(tool);
  // The tool's own item holds its caption in the user's language.
  const QAction* item = toolActions_[static_cast<size_t>(tool)];
  painting_->setText(item->text());
  painting_->setToolTip(item->toolTip());
  // Choosing any tool also enters painting mode.
  SetMouseMode(TMouseMode::Painting);
}

void TPaintToolBar::ShowOptionsOf(TPaintTool tool) {
  // Outside painting mode every option button is hidden. Example: the Pen's options are 55, so all
  // buttons but tolerance are shown.
  const uint8_t options = mode_ == TMouseMode::Painting ? EntryOf(tool).options : 0;
  brushSize_->setVisible((options & kSize) != 0);
  feather_->setVisible((options & kFeather) != 0);
  shape_->setVisible((options & kShape) != 0);
  tolerance_->setVisible((options & kTolerance) != 0);
  colorActions_[0]->setVisible((options & kLeftColor) != 0);
  // The right and middle colour buttons are shown and hidden together.
  colorActions_[1]->setVisible((options & kOtherColors) != 0);
  colorActions_[2]->setVisible((options & kOtherColors) != 0);
}

void TPaintToolBar::AskBrushSize() {
  // Sizes run from 1 to TPenSetup::kMaxSize in steps of 1; on cancel nothing changes.
  if (const std::optional<double> size = AskNumber("Brush size", "Brush size:", pen_.size, 1, TPenSetup::kMaxSize, 1)) {
    pen_.SetSize(*size);
    BrushChanged();
  }
}

void TPaintToolBar::AskFeather() {
  if (const std::optional<double> feather =
          AskNumber("Feather", "Feather:", pen_.feather, 0, TPenSetup::kMaxFeather, 1)) {
    pen_.SetFeather(*feather);
    BrushChanged();
  }
}

void TPaintToolBar::AskTolerance() {
  if (const std::optional<double> tolerance =
          AskNumber("Tolerance", "Max channel difference:", pen_.tolerance, 0, 255, 10))
    pen_.tolerance = *tolerance;
}

std::optional<double> TPaintToolBar::AskNumber(const QString& caption, const QString& prompt, double value, double min,
                                               double max, double step) const {
  bool ok = false;
  // One decimal is shown. A cancelled dialog gives no value, which keeps the caller's setting.
  const double answer = QInputDialog::getDouble(parentWidget_, caption, prompt, value, min, max, 1, &ok, {}, step);
  return ok ? std::optional<double>(answer) : std::nullopt;
}

void TPaintToolBar::ChooseButtonColor(TPaintButton button) {
  TColor color = pen_.ButtonColor(button);
  // The colour changes only when the picker is confirmed.
  if (PickColor(color, parentWidget_)) SetButtonColor(button, color);
}

void TPaintToolBar::SetShape(TBrushShape shape) {
  pen_.shape = shape;
  // The brush is rebuilt for the new shape before the windows are told.
  pen_.BuildBrush();
  BrushChanged();
}

// The outline the windows draw is the brush's own; they only need to show it anew.
void TPaintToolBar::BrushChanged() {
  // Passing the same pointer again makes each window show the outline anew.
  for (TPlainImageWindow* window : Windows()) window->SetBrushOutline(&pen_.outline);
}

void TPaintToolBar::UpdateSwatches() {
  for (size_t i = 0; i < colorActions_.size(); ++i) colorActions_[i]->setIcon(SwatchIcon(pen_.buttonColors[i]));
}

void TPaintToolBar::ApplyToWindows() {
  for (TPlainImageWindow* window : Windows()) {
    window->SetMouseMode(mode_);
    window->SetSelectionRatio(ratio_);
  }
}

// Only plain image windows are listed; map windows and other sub-windows are skipped.
std::vector<TPlainImageWindow*> TPaintToolBar::Windows() const {
  std::vector<TPlainImageWindow*> windows;
  for (QMdiSubWindow* sub : workspace_->subWindowList())
    if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget())) windows.push_back(window);
  return windows;
}

}  // namespace pixtrel

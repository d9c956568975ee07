// The painting tools through the main window: the tool bar's modes and tools, a pen stroke
// made with the mouse on a document window, and Undo and Redo of it from the Edit menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "UiTestHelpers.h"
#include "app/document/UndoList.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/document/PaintToolBar.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/document/SelectFromColorForm.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/Startup.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;

class PaintToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form_->resize(900, 700);
    form_->show();
    ASSERT_TRUE(WaitUntil([&] { return form_->OpenFilter().size() > 0; }));
    TLinearBitmap white(60, 40, TPixelFormat::Bgr24);
    white.Fill(255);
    const QString path = dir_.path() + "/white.bmp";
    white.SaveToFile(path.toStdString());
    form_->OpenFile(path);
    window_ = ActiveDocumentWindow(*form_->Workspace());
    ASSERT_NE(window_, nullptr);
    window_->SetZoom(1);
  }
  void TearDown() override {
    for (TPlainImageWindow* window : form_->findChildren<TPlainImageWindow*>()) window->Document().MarkLoaded();
    form_.reset();
    SetProgramSetup(nullptr);
  }

  QAction* Item(const char* name) const {
    QAction* item = form_->findChild<QAction*>(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }
  TPaintToolBar* Tools() const { return form_->findChild<TPaintToolBar*>(); }
  // The viewport point that shows image pixel (X, Y) at zoom 1 without scrolling.
  static QPoint At(int x, int y) { return {x, y}; }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
  TPlainImageWindow* window_ = nullptr;
};

TEST_F(PaintToolsTest, APenStrokeWithTheMouseIsUndoneAndRedoneFromTheEditMenu) {
  Item("PenToolItem")->trigger();
  EXPECT_EQ(window_->MouseMode(), TMouseMode::Painting);
  EXPECT_TRUE(Item("BrushSizeItem")->isVisible());
  EXPECT_FALSE(Item("ToleranceItem")->isVisible());
  QWidget* view = window_->viewport();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At(10, 20));
  QTest::mouseMove(view, At(30, 20));
  QTest::mouseMove(view, At(50, 20));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At(50, 20));
  const TLinearBitmap& image = window_->Document().Image();
  const TColor pen = form_->ButtonColors().left;
  for (const int x : {10, 30, 50}) EXPECT_EQ(image.GetPixelColor(x, 20), pen) << x;
  EXPECT_EQ(image.GetPixelColor(30, 2), 0xFFFFFFu);
  EXPECT_EQ(window_->Document().ChangeCount(), 1);

  QAction* undo = Item("EditUndoItem");
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(image.GetPixelColor(30, 20), 0xFFFFFFu);
  QAction* redo = Item("EditRedoItem");
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(image.GetPixelColor(30, 20), pen);
  EXPECT_FALSE(redo->isEnabled());
}

TEST_F(PaintToolsTest, ModesFollowTheToolBarAndFillResetsTheBrush) {
  Item("ZoomToolItem")->trigger();
  EXPECT_EQ(window_->MouseMode(), TMouseMode::Zoom);
  EXPECT_FALSE(Item("BrushSizeItem")->isVisible());
  QTest::mouseClick(window_->viewport(), Qt::LeftButton, Qt::NoModifier, At(5, 5));
  EXPECT_EQ(window_->Zoom(), 2);
  QTest::mouseClick(window_->viewport(), Qt::RightButton, Qt::NoModifier, At(5, 5));
  EXPECT_EQ(window_->Zoom(), 1);

  Item("FillToolItem")->trigger();
  EXPECT_EQ(window_->MouseMode(), TMouseMode::Painting);
  EXPECT_EQ(Tools()->Pen().size, 1);
  EXPECT_EQ(Tools()->Pen().feather, 0);
  EXPECT_TRUE(Item("ToleranceItem")->isVisible());

  // Selection wand on the white image: everything becomes the mask selection.
  Item("SelectionWandToolItem")->trigger();
  QTest::mouseClick(window_->viewport(), Qt::LeftButton, Qt::NoModifier, At(5, 5));
  ASSERT_TRUE(window_->Document().HasMaskSelection());
  EXPECT_EQ(window_->Document().GetSelectionMask().Row(39)[59], 255);

  Item("RectangleSelectToolItem")->trigger();
  EXPECT_EQ(window_->MouseMode(), TMouseMode::RectangleSelect);
}

// The wheel over the tool bar: the brush size by one (the feather kept below it), the painting
// tool to the next one of the menu.
TEST_F(PaintToolsTest, TheWheelStepsTheBrushSizeAndTheTools) {
  const auto wheel = [&](const char* item, int delta) {
    QWidget* button = form_->findChild<QToolBar*>("ToolBar")->widgetForAction(Item(item));
    ASSERT_NE(button, nullptr);
    QWheelEvent event(QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(button, &event);
  };
  Item("PenToolItem")->trigger();
  wheel("BrushSizeItem", 120);
  EXPECT_EQ(Tools()->Pen().size, 12);
  Tools()->Pen().SetSize(2);
  wheel("BrushSizeItem", -120);
  EXPECT_EQ(Tools()->Pen().size, 1);
  EXPECT_EQ(Tools()->Pen().feather, 0);
  EXPECT_EQ(form_->statusBar()->currentMessage(), "Brush size: 1.0");
  wheel("PaintToolItem", 120);  // Pen -> Clone
  EXPECT_EQ(Tools()->Pen().tool, TPaintTool::Clone);
  wheel("PaintToolItem", 120);
  EXPECT_EQ(Tools()->Pen().tool, TPaintTool::SpotHealing);
  wheel("PaintToolItem", 120);
  EXPECT_EQ(Tools()->Pen().tool, TPaintTool::Push);
  wheel("PaintToolItem", -120);
  wheel("PaintToolItem", -120);
  wheel("PaintToolItem", -120);
  wheel("PaintToolItem", -120);  // Spot healing, Clone, Pen, round to the selection wand
  EXPECT_EQ(Tools()->Pen().tool, TPaintTool::SelectionWand);
}

// A spot-healing stroke with the mouse: the dark line painted over the white image is filled
// back from the white around it, in one step that Undo takes back. The tools are there only
// while an image window is active.
TEST_F(PaintToolsTest, ASpotHealingStrokeFillsTheStrokeAndIsOneUndoStep) {
  TLinearBitmap& image = window_->Document().Image();
  for (int32_t x = 15; x <= 35; ++x) image.SetPixelColor(x, 20, 0x000000);
  const TLinearBitmap damaged = image;
  ASSERT_TRUE(Item("SpotHealingToolItem")->isEnabled());
  Item("SpotHealingToolItem")->trigger();
  QWidget* view = window_->viewport();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At(15, 20));
  QTest::mouseMove(view, At(25, 20));
  QTest::mouseMove(view, At(35, 20));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At(35, 20));
  for (const int x : {15, 25, 35}) EXPECT_EQ(image.GetPixelColor(x, 20), 0xFFFFFFu) << x;
  EXPECT_FALSE(window_->Document().HasSelection());
  EXPECT_EQ(window_->Document().ChangeCount(), 1);
  QAction* undo = Item("EditUndoItem");
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(image.GetPixelColor(25, 20), 0u);
  EXPECT_FALSE(undo->isEnabled());

  window_->Document().MarkLoaded();
  form_->Workspace()->closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_FALSE(Item("SpotHealingToolItem")->isEnabled());
  EXPECT_FALSE(Item("PaintToolItem")->isEnabled());
}

// The ratio box of the tool bar reaches the rectangle tracker: 4:3 keeps a dragged rectangle
// 4 wide for every 3 high (the height follows the width the pointer spans).
TEST_F(PaintToolsTest, TheRatioLockShapesNewRectangles) {
  auto* ratio = form_->findChild<QComboBox*>("SelectionRatioBox");
  ASSERT_NE(ratio, nullptr);
  ratio->setCurrentIndex(ratio->findText("4:3"));
  Item("RectangleSelectToolItem")->trigger();
  QWidget* view = window_->viewport();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At(2, 2));
  QTest::mouseMove(view, At(33, 5));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At(33, 5));
  const TSelectionRect rect = window_->Document().Selection();
  const double width = rect.right - rect.left + 1;
  const double height = rect.bottom - rect.top + 1;
  EXPECT_EQ(width, 32);
  EXPECT_NEAR(width / height, 4.0 / 3, 0.1);
}

// "Select from colors...": the selection follows the dialog; Cancel brings the rectangle back
// and leaves no undo step, OK keeps the mask and its step.
TEST_F(PaintToolsTest, SelectionFromColorCancelRestoresAndOkKeeps) {
  TImageDocument& document = window_->Document();
  document.Image().SetPixelColor(5, 5, 0x0000FF);
  const TSelectionRect rect{1, 1, 3, 3};
  window_->SetSelection(rect);
  document.SetSelection(rect);
  const size_t steps = document.UndoList().UndoCount();
  {
    TSelectFromColorForm form(*window_, 0xFFFFFF);
    ASSERT_TRUE(document.HasMaskSelection());
    EXPECT_EQ(document.GetSelectionMask().Row(0)[0], 255);  // white, distance 0
    EXPECT_EQ(document.GetSelectionMask().Row(5)[5], 0);
    form.reject();
  }
  EXPECT_TRUE(document.HasRectangleSelection());
  EXPECT_EQ(document.Selection().right, 3);
  EXPECT_EQ(document.UndoList().UndoCount(), steps);
  {
    TSelectFromColorForm form(*window_, 0x0000FF);
    form.DistanceBar()->setValue(10);
    form.accept();
  }
  ASSERT_TRUE(document.HasMaskSelection());
  EXPECT_EQ(document.GetSelectionMask().Row(5)[5], 255);
  EXPECT_EQ(document.GetSelectionMask().Row(0)[0], 0);
  EXPECT_EQ(document.UndoList().UndoCount(), steps + 1);
}

}  // namespace
}  // namespace pixtrel

// The Edit, View and Window menu items on the active document window: Crop (checked against
// ImageMagick's -crop of the same file), "Create image from selection", "Clear selection", the
// zoom items, "Auto size window", the list of open windows and Fullscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

#include "UiTestHelpers.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/Startup.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;

// Each test gets a fresh main form over its own empty temporary folder; SetUp builds and shows it,
// and TearDown destroys it.
class DocumentCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The temporary folder's path is passed with a trailing slash as the form's third argument.
    form_ = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form_->resize(900, 700);
    form_->show();
    // WaitUntil polls until the form's open filter is non-empty; the ASSERT stops the test there
    // if that never happens, so no test body runs before it.
    ASSERT_TRUE(WaitUntil([&] { return form_->OpenFilter().size() > 0; }));
  }
  void TearDown() override {
    for (QMdiSubWindow* sub : form_->Workspace()->subWindowList())
      if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget())) window->Document().MarkLoaded();
    form_.reset();
    // The program setup is cleared only after form_ has been destroyed.
    SetProgramSetup(nullptr);
  }

  // Looks the action up by object name anywhere under the form; a missing name is reported with
  // the name as a non-fatal failure, and null is returned.
  QAction* Item(const char* name) const {
    QAction* item = form_->findChild<QAction*>(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }
  // The index follows the workspace's subWindowList order, which the tests read as opening order:
  // Window(1) is the second window opened.
  TPlainImageWindow* Window(int index) const {
    return qobject_cast<TPlainImageWindow*>(form_->Workspace()->subWindowList()[index]->widget());
  }
  TPlainImageWindow* Active() const { return ActiveDocumentWindow(*form_->Workspace()); }
  // The selection is set on both the window and its document, then UpdateActions runs, so the
  // isEnabled checks that follow read the state for the new selection.
  void Select(TPlainImageWindow& window, TSelectionRect rect) {
    window.SetSelection(rect);
    window.Document().SetSelection(rect);
    form_->UpdateActions();
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
};

// The selection corners are inclusive: {5, 4, 13, 10} keeps 13 - 5 + 1 = 9 columns and 10 - 4 + 1
// = 7 rows, the 9 x 7 that the ImageMagick file must have.
TEST_F(DocumentCommandsTest, CropKeepsWhatImageMagickKeepsAndUndoes) {
  form_->OpenFile(TestData("crop_source.bmp"));
  TPlainImageWindow* window = Active();
  ASSERT_NE(window, nullptr);
  QAction* crop = Item("EditCropItem");
  // Crop is bound to Ctrl+Shift+X.
  EXPECT_EQ(crop->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
  EXPECT_FALSE(crop->isEnabled());  // no selection yet
  Select(*window, TSelectionRect{5, 4, 13, 10});
  ASSERT_TRUE(crop->isEnabled());
  crop->trigger();

  // Both sides are converted to RGB32 because QImage equality also compares formats, and only the
  // pixels are meant to be compared.
  const QImage expected = QImage(TestData("crop_expected.bmp")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(expected.size(), QSize(9, 7));
  EXPECT_EQ(window->Image().convertToFormat(QImage::Format_RGB32), expected);
  EXPECT_FALSE(window->Document().HasSelection());
  // The crop is one change on the undo list under the name "Crop". It also clears the selection,
  // which disables Crop again.
  EXPECT_EQ(window->Document().ChangeCount(), 1);
  EXPECT_EQ(window->Document().UndoList().UndoName(), "Crop");
  EXPECT_FALSE(crop->isEnabled());

  // Undo through the menu item restores the source pixels exactly.
  Item("EditUndoItem")->trigger();
  EXPECT_EQ(window->Image().convertToFormat(QImage::Format_RGB32),
            QImage(TestData("crop_source.bmp")).convertToFormat(QImage::Format_RGB32));
}

// The new image has the whole 8 x 6 size of the source, not the selection's size, and shows the
// selection as white on black.
TEST_F(DocumentCommandsTest, ImageFromSelectionShowsTheMaskAsANewGreyImage) {
  form_->OpenFile(TestData("colour.bmp"));  // 8 x 6
  QAction* fromSelection = Item("EditImageFromSelectionItem");
  EXPECT_FALSE(fromSelection->isEnabled());
  Select(*Active(), TSelectionRect{1, 2, 4, 3});
  ASSERT_TRUE(fromSelection->isEnabled());
  fromSelection->trigger();
  ASSERT_EQ(form_->Workspace()->subWindowList().size(), 2);
  TPlainImageWindow* made = Window(1);
  EXPECT_EQ(made->FilePath(), "colour [Press a button or use the mouse wheel to change]");
  const QImage mask = made->Image().convertToFormat(QImage::Format_Grayscale8);
  // The grey conversion makes value() the mask level, so pixels inside must be 255 and those
  // outside 0.
  ASSERT_EQ(mask.size(), QSize(8, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // Inclusive bounds, as for Crop: {1, 2, 4, 3} covers x 1..4 and y 2..3, 4 x 2 = 8 white
      // pixels out of 48.
      const bool inside = x >= 1 && x <= 4 && y >= 2 && y <= 3;
      ASSERT_EQ(mask.pixelColor(x, y).value(), inside ? 255 : 0) << x << "," << y;
    }
}

TEST_F(DocumentCommandsTest, ClearSelectionFillsTheRectangleWithTheLeftButtonColour) {
  form_->OpenFile(TestData("colour.bmp"));  // rgb(200,30,40) with a green 4 x 3 corner
  TPlainImageWindow* window = Active();
  QAction* clear = Item("EditClearSelectionItem");
  // Clear selection is bound to Ctrl+Delete.
  EXPECT_EQ(clear->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Select(*window, TSelectionRect{2, 1, 5, 4});
  clear->trigger();
  const QImage image = window->Image();
  // The left button colour is split into channels and rebuilt with qRgb, which sets alpha to 255,
  // so it compares equal to pixel() of the opaque image.
  const QRgb left =
      qRgb(RedOf(form_->ButtonColors().left), GreenOf(form_->ButtonColors().left), BlueOf(form_->ButtonColors().left));
  // The rectangle's two opposite corners, (2, 1) and (5, 4), are both filled, so the fill includes
  // its far edges.
  EXPECT_EQ(image.pixel(2, 1), left);
  EXPECT_EQ(image.pixel(5, 4), left);
  // (1, 1) lies in the green corner just left of the rectangle, and (6, 4) lies in the red area
  // just right of it.
  EXPECT_EQ(image.pixel(1, 1), qRgb(10, 220, 90));  // outside: kept
  EXPECT_EQ(image.pixel(6, 4), qRgb(200, 30, 40));
  EXPECT_EQ(window->Document().UndoList().UndoName(), "Clear selection");
}

// Zoom values are as Zoom() reports them: there is no -1 step. Zoom in from -2 lands on 1, zoom
// out from 1 lands on -2, and -16 is where zoom out stops.
TEST_F(DocumentCommandsTest, ViewMenuZoomsWithTheUsualKeys) {
  form_->OpenFile(TestData("colour.bmp"));
  TPlainImageWindow* window = Active();
  struct Case {
    const char* item;
    QKeySequence keys;
    int32_t before, after;
  };
  const Case cases[] = {{"ViewZoomInItem", QKeySequence::ZoomIn, 1, 2},
                        {"ViewZoomInItem", QKeySequence::ZoomIn, -2, 1},
                        {"ViewZoomOutItem", QKeySequence::ZoomOut, 1, -2},
                        {"ViewZoomOutItem", QKeySequence::ZoomOut, -16, -16},
                        {"ViewActualSizeItem", QKeySequence(Qt::CTRL | Qt::Key_1), 5, 1},
                        {"ViewFitToWindowItem", QKeySequence(Qt::CTRL | Qt::Key_0), 7, 1}};
  for (const Case& c : cases) {
    QAction* item = Item(c.item);
    EXPECT_EQ(item->shortcut(), c.keys) << c.item;
    // Each case sets its starting zoom itself, so the cases don't depend on one another's results.
    window->SetZoom(c.before);
    item->trigger();
    EXPECT_EQ(window->Zoom(), c.after) << c.item << " from " << c.before;
  }
  // The last case leaves the zoom at 1, and the title shows it as [1:1].
  EXPECT_TRUE(window->windowTitle().contains("[1:1]"));
}

TEST_F(DocumentCommandsTest, FitToWindowReducesALargeImageAndAutoSizeFollowsTheView) {
  form_->OpenFile(TestData("colour.bmp"));
  TPlainImageWindow* window = Active();
  QMdiSubWindow* sub = form_->Workspace()->activeSubWindow();
  // A maximised sub window takes the workspace's geometry, so it is restored first to let auto
  // size set its own.
  sub->showNormal();
  window->SetZoom(16);  // 128 x 96 on screen, far more than the window shows
  Item("WindowAutoSizeItem")->trigger();
  // The resize may land only after events are processed, so this polls until the viewport holds
  // the whole 128 x 96 view. The sub window must also still fit inside the workspace's viewport.
  EXPECT_TRUE(WaitUntil([&] { return window->viewport()->width() >= 128 && window->viewport()->height() >= 96; }))
      << window->viewport()->width() << " x " << window->viewport()->height();
  EXPECT_TRUE(form_->Workspace()->viewport()->rect().contains(sub->geometry()));

  // At zoom 1 the 8 x 6 view is far smaller, so a second auto size must shrink the window.
  window->SetZoom(1);
  Item("WindowAutoSizeItem")->trigger();
  EXPECT_LT(sub->width(), 128 + 40);  // shrinks back (down to the smallest window size)
}

TEST_F(DocumentCommandsTest, TheWindowMenuListsTheOpenWindowsAndActivatesThem) {
  form_->OpenFile(TestData("colour.bmp"));
  form_->OpenFile(TestData("palette.bmp"));
  auto* menu = form_->findChild<QMenu*>(menu_names::kWindowMenu);
  ASSERT_NE(menu, nullptr);
  // The list is built when the menu is about to show. Emitting the signal directly rebuilds it
  // without opening the menu.
  emit menu->aboutToShow();
  QList<QAction*> listed;
  // Only the actions named WindowListItem are the window entries; the menu's other items are
  // ignored.
  for (QAction* action : menu->actions())
    if (action->objectName() == "WindowListItem") listed << action;
  ASSERT_EQ(listed.size(), 2);
  // Entries are numbered in opening order with & accelerators. The last file opened is the active
  // one, so only its entry is checked.
  EXPECT_TRUE(listed[0]->text().startsWith("&1 colour.bmp"));
  EXPECT_TRUE(listed[1]->text().startsWith("&2 palette.bmp"));
  EXPECT_FALSE(listed[0]->isChecked());
  EXPECT_TRUE(listed[1]->isChecked());
  // Triggering an entry activates that window.
  listed[0]->trigger();
  EXPECT_EQ(Active(), Window(0));

  emit menu->aboutToShow();  // rebuilt, not added to
  int count = 0;
  // After a second rebuild there must still be exactly two entries.
  for (QAction* action : menu->actions()) count += action->objectName() == "WindowListItem" ? 1 : 0;
  EXPECT_EQ(count, 2);
}

TEST_F(DocumentCommandsTest, FullscreenMaximisesTheDocumentsAndComesBack) {
  form_->OpenFile(TestData("colour.bmp"));
  form_->OpenFile(TestData("palette.bmp"));
  // Both windows are restored first, so any maximising seen afterwards comes from Fullscreen.
  for (QMdiSubWindow* sub : form_->Workspace()->subWindowList()) sub->showNormal();
  QAction* fullscreen = Item("WindowFullscreenItem");
  // Fullscreen is bound to F9.
  EXPECT_EQ(fullscreen->shortcut(), QKeySequence(Qt::Key_F9));
  fullscreen->trigger();
  EXPECT_TRUE(form_->isFullScreen());
  EXPECT_EQ(Active(), Window(1));  // the active window stays active, maximised, and so does
  EXPECT_TRUE(form_->Workspace()->activeSubWindow()->isMaximized());  // the next one activated
  // Moving on from the second window wraps round to the first.
  form_->Workspace()->activateNextSubWindow();
  EXPECT_EQ(Active(), Window(0));
  EXPECT_TRUE(form_->Workspace()->activeSubWindow()->isMaximized());
  fullscreen->trigger();
  EXPECT_FALSE(form_->isFullScreen());
  // Leaving fullscreen puts every sub window back to not maximised, as they were before.
  for (QMdiSubWindow* sub : form_->Workspace()->subWindowList()) EXPECT_FALSE(sub->isMaximized());
}

}  // namespace
}  // namespace pixtrel

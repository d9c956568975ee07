// The Operations menu made from the command catalogue: enabling by the active window, commands
// not yet available, running Invert on an open image, and the progress text.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/Startup.h"
#include "image/ProgressUpdate.h"
#include "processing/filters/InvertBitmap.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;

class OperationMenusTest : public ::testing::Test {
protected:
  void TearDown() override { SetProgramSetup(nullptr); }

  std::unique_ptr<TMainForm> Start() {
    auto form = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form->show();
    EXPECT_TRUE(WaitUntil([&] { return form->OpenFilter().size() > 0; }));
    return form;
  }
  static QAction* Action(const TMainForm& form, const char* cliName) {
    return form.findChild<QAction*>(QString("Command_") + cliName);
  }

  QTemporaryDir dir_;
};

TEST_F(OperationMenusTest, EnablesByTheActiveWindow) {
  auto form = Start();
  ASSERT_GT(form->OperationActions().size(), 60);
  for (QAction* action : form->OperationActions())
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_EQ(Action(*form, "save"), nullptr);  // File commands are not in the Operations menu

  form->OpenFile(TestData("colour.bmp"));
  EXPECT_TRUE(Action(*form, "invert")->isEnabled());
  EXPECT_FALSE(Action(*form, "treat-as-grayscale")->isEnabled());  // only for palette images
  EXPECT_FALSE(Action(*form, "convert-to-24-bit")->isEnabled());   // already 24-bit

  form->OpenFile(TestData("palette.bmp"));
  EXPECT_TRUE(Action(*form, "treat-as-grayscale")->isEnabled());
  EXPECT_TRUE(Action(*form, "convert-to-24-bit")->isEnabled());
}

TEST_F(OperationMenusTest, InvertFromTheMenuUsesTheGammaSetting) {
  auto form = Start();
  form->OpenFile(TestData("colour.bmp"));
  auto* window = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[0]->widget());
  ASSERT_EQ(window->Image().pixel(0, 0), qRgb(10, 220, 90));
  Action(*form, "invert")->trigger();
  const auto table = InversionTable(form->Settings().image_gamma);
  EXPECT_EQ(window->Image().pixel(0, 0), qRgb(table[10], table[220], table[90]));
  EXPECT_EQ(window->Document().UndoList().UndoNames(), std::vector<std::string>{"Invert"});
  EXPECT_EQ(form->statusBar()->currentMessage(), "");
}

// A worker's report that is still queued when its operation ends must not show afterwards.
TEST_F(OperationMenusTest, AReportQueuedByAWorkerLeavesNoProgressTextAfterTheOperation) {
  auto form = Start();
  form->OpenFile(TestData("colour.bmp"));
  std::thread([] { CurrentProgressReceiver()->ProgressUpdate(50); }).join();
  Action(*form, "invert")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->statusBar()->currentMessage(), "");
  // A report during the next operation still shows.
  std::thread([] { CurrentProgressReceiver()->ProgressUpdate(40); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->statusBar()->currentMessage(), "40% done");
}

// The left-button colour shows in the status bar; a click there chooses another, and "Region
// fill..." paints with it.
TEST_F(OperationMenusTest, RegionFillPaintsWithTheLeftButtonColorChosenInTheStatusBar) {
  auto form = Start();
  auto* panel = form->findChild<TColorPanel*>("LeftButtonColorPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), "FF00FF");  // magenta at start
  EXPECT_EQ(panel->toolTip(), "Left button color");
  testing::WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  QTest::mouseClick(panel, Qt::LeftButton);
  EXPECT_EQ(panel->text(), "123456");
  EXPECT_EQ(form->ButtonColors().left, MakeColor(0x12, 0x34, 0x56));

  form->OpenFile(TestData("colour.bmp"));
  auto* window = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[0]->widget());
  window->Document().SetSelection({0, 0, 1, 1});
  testing::WhenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Region fill");
    testing::OkButton(modal)->click();
  });
  Action(*form, "region-fill")->trigger();
  EXPECT_EQ(window->Image().pixel(0, 0), qRgb(0x12, 0x34, 0x56));
}

// Undo and Redo in the Edit menu, with the keys users expect; every window keeps its own history,
// so switching to another window and back leaves Undo, Redo and Fade as they were.
TEST_F(OperationMenusTest, UndoAndRedoTheLastOperation) {
  auto form = Start();
  QAction* undo = form->findChild<QAction*>("EditUndoItem");
  QAction* redo = form->findChild<QAction*>("EditRedoItem");
  ASSERT_TRUE(undo && redo);
  EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  form->OpenFile(TestData("colour.bmp"));
  auto* window = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[0]->widget());
  const QRgb original = window->Image().pixel(0, 0);
  EXPECT_FALSE(undo->isEnabled());
  Action(*form, "invert")->trigger();
  const QRgb inverted = window->Image().pixel(0, 0);
  ASSERT_NE(inverted, original);
  EXPECT_TRUE(undo->isEnabled());
  const QString invert = QString::fromStdString(UndoName(CommandRow(TCommandId::Invert).caption));
  EXPECT_EQ(undo->text(), "Undo " + invert);
  undo->trigger();
  EXPECT_EQ(window->Image().pixel(0, 0), original);
  EXPECT_EQ(window->Document().ChangeCount(), 0);
  EXPECT_EQ(redo->text(), "Redo " + invert);
  redo->trigger();
  EXPECT_EQ(window->Image().pixel(0, 0), inverted);
  EXPECT_EQ(window->Document().ChangeCount(), 1);

  QAction* fade = form->findChild<QAction*>("EditFadeItem");
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->isEnabled());

  form->OpenFile(TestData("palette.bmp"));  // another window becomes active, with no history
  QMdiSubWindow* first = form->Workspace()->subWindowList()[0];
  ASSERT_NE(form->Workspace()->activeSubWindow(), first);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(fade->isEnabled());
  Action(*form, "invert")->trigger();
  EXPECT_EQ(undo->text(), "Undo " + invert);

  form->Workspace()->setActiveSubWindow(first);  // and back: the first window's step is still there
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(fade->isEnabled());
  EXPECT_EQ(window->Document().UndoList().UndoNames(), std::vector<std::string>{invert.toStdString()});
  undo->trigger();
  EXPECT_EQ(window->Image().pixel(0, 0), original);
  auto* second = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[1]->widget());
  EXPECT_EQ(second->Document().UndoList().UndoCount(), 1);  // undo in one window leaves the other's alone
}

TEST_F(OperationMenusTest, ProgressShowsInTheStatusBarAndClearsWhenIdle) {
  auto form = Start();
  form->ShowProgress(-3);
  EXPECT_EQ(form->statusBar()->currentMessage(), "Process: 3");
  form->ShowProgress(55);
  EXPECT_EQ(form->statusBar()->currentMessage(), "55% done");
  form->statusBar()->showMessage("other");
  form->ShowProgress(55);  // a repeat changes nothing
  EXPECT_EQ(form->statusBar()->currentMessage(), "other");
  form->ShowProgress(100);
  EXPECT_EQ(form->statusBar()->currentMessage(), "100% done");
  EXPECT_TRUE(WaitUntil([&] { return form->statusBar()->currentMessage().isEmpty(); }));
}

}  // namespace
}  // namespace pixtrel

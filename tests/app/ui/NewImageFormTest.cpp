// File › "New...": what "Create new image" proposes from the active image, the window it opens,
// and an expression error that keeps the dialog open with the caret at the error.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "ScriptedAnswers.h"
#include "UiTestHelpers.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/NewImageForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/Startup.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;
using testing::WhenModalShown;

// 45 of the 48 pixels are red and 3 green, with a green pixel at (0, 0): the proposal is the most
// frequent colour, not the first pixel's.
TEST(NewImageFormTest, ProposesTheActiveImagesSizeAndMostFrequentColour) {
  TLinearBitmap colour(8, 6, TPixelFormat::Bgr24);
  colour.FillColor(MakeColor(200, 30, 40));
  for (int32_t x = 0; x < 3; ++x) colour.SetPixelColor(x, 0, MakeColor(10, 220, 90));
  TNewImageForm fromColour(&colour);
  EXPECT_EQ(fromColour.WidthEdit()->text(), "8");
  EXPECT_EQ(fromColour.HeightEdit()->text(), "6");
  EXPECT_EQ(fromColour.TypeBox()->currentText(), "24 bit color");
  EXPECT_EQ(fromColour.ColorPanel()->Color(), MakeColor(200, 30, 40));

  // 19 of the 20 grey pixels hold 17, so the proposed fill is the expression "17" rather than a
  // colour.
  TLinearBitmap grey(5, 4, TPixelFormat::Indexed8);
  grey.Fill(17);
  grey.Row(1)[1] = 90;
  TNewImageForm fromGrey(&grey);
  EXPECT_EQ(fromGrey.TypeBox()->currentText(), "8 bit grayscale");
  EXPECT_EQ(fromGrey.ExpressionBox()->currentText(), "17");

  // With no active image the size falls back to 256 x 256.
  TNewImageForm empty(nullptr);
  EXPECT_EQ(empty.WidthEdit()->text(), "256");
  EXPECT_EQ(empty.HeightEdit()->text(), "256");
}

TEST(NewImageFormTest, AnExpressionErrorKeepsTheDialogOpenWithTheCaretAtTheError) {
  TNewImageForm form(nullptr);
  form.WidthEdit()->setText("4");
  form.HeightEdit()->setText("3");
  form.ExpressionBox()->setEditText("x+*2");
  form.show();
  // Each error message box is answered "OK" and counted, so accept() returns without waiting for a
  // user.
  const testing::TScriptedAnswers errors("OK");
  form.accept();
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.ExpressionBox()->lineEdit()->cursorPosition(), 3);  // just after the unexpected "*"

  // The expression is now valid, so the second error can only come from the zero height.
  form.HeightEdit()->setText("0");
  form.ExpressionBox()->setEditText("x*y");
  form.accept();
  EXPECT_EQ(errors.Count(), 2);
  EXPECT_TRUE(errors.LastText().contains("Invalid image size"));
  EXPECT_TRUE(form.isVisible());
}

TEST(NewImageFormTest, FileNewOpensAColourWindowNamedAfterTheCounter) {
  QTemporaryDir dir;
  TMainForm form(MakeRegistryImageOpener(), ParseCommandLine({}), dir.path() + "/");
  form.show();
  // The form is ready once its open filter is filled; triggering earlier would race its start-up.
  ASSERT_TRUE(WaitUntil([&] { return form.OpenFilter().size() > 0; }));
  QAction* item = form.findChild<QAction*>("FileNewItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(QKeySequence::New));
  // The handler is set before trigger(), which blocks until the dialog is closed.
  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<TNewImageForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->WidthEdit()->setText("320");
    dialog->HeightEdit()->setText("200");
    // Type index 1 with the chosen colour must give an image filled with that colour, which the
    // corner pixel below checks.
    dialog->TypeBox()->setCurrentIndex(1);
    dialog->ColorPanel()->SetColor(MakeColor(1, 128, 255));
    testing::OkButton(dialog)->click();
  });
  item->trigger();
  ASSERT_EQ(form.Workspace()->subWindowList().size(), 1);
  auto* window = qobject_cast<TPlainImageWindow*>(form.Workspace()->subWindowList()[0]->widget());
  EXPECT_EQ(window->FilePath(), "New0001");
  const QImage image = window->Image();
  EXPECT_EQ(image.size(), QSize(320, 200));
  EXPECT_EQ(image.pixel(319, 199), qRgb(1, 128, 255));
  // A new image counts as changed, so closing the window would ask to save it.
  EXPECT_TRUE(window->Document().IsChanged());
  window->Document().MarkLoaded();  // no close query
  // Resets the program-wide setup before later tests build their own main form.
  SetProgramSetup(nullptr);
}

}  // namespace
}  // namespace pixtrel

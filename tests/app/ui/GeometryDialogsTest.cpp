// The Rotate and Resize canvas dialogs as the user drives them, and what the main window shows
// while it deskews a page.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/shell/CommandLine.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "app/ui/dialogs/ResizeCanvasForm.h"
#include "app/ui/dialogs/RotateForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/ImageOpener.h"
#include "app/ui/shell/MainForm.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

using testing::OkButton;
using testing::Type;
using testing::WaitUntil;
using testing::WhenModalShown;
using C = TRotateDialogModel::TChoice;
using D = TRotateDialogModel::TDirection;

// A 24-bit image whose most frequent colour is (10, 20, 30).
TLinearBitmap MostlyOneColor() {
  // Of the 1200 pixels only the first 10 of the top row differ, so (10, 20, 30) covers 1190 and is
  // the colour the rotate dialog should offer as background.
  TLinearBitmap image(40, 30, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(10, 20, 30));
  for (int32_t x = 0; x < 10; ++x) image.SetPixelColor(x, 0, MakeColor(200, 100, 0));
  return image;
}

class GeometryDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The remembered angle, anchor and colour outlive any form; clearing them here and again in
    // TearDown makes each test start from the defaults and leave none behind.
    TRotateDialogModel::ForgetForTesting();
    TResizeCanvasDialogModel::ForgetForTesting();
  }
  void TearDown() override { SetUp(); }
};

// The selection's diagonal presets a free angle; turning right gives the dispatcher a negative
// angle, the dominant colour and the gamma setting.
TEST_F(GeometryDialogsTest, RotateDialogHandsTheSignedAngleBackgroundAndGamma) {
  TLinearBitmap image = MostlyOneColor();
  const TCommandRow& row = CommandRow(TCommandId::Rotate);
  TParameterValues values(row.parameters);
  bool seen = false;
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TRotateForm*>(modal);
    ASSERT_NE(form, nullptr);
    seen = true;
    EXPECT_EQ(form->windowTitle(), "Rotate");
    EXPECT_TRUE(form->AngleButton(C::Free)->isChecked());
    // The selection runs from (10, 20) to (110, 30), rising 10 over 100, and atan(0.1) is about
    // 5.71 degrees, shown to two decimals.
    EXPECT_EQ(form->AngleEdit()->text(), "5.71");
    EXPECT_TRUE(form->DirectionButton(D::Left)->isChecked());
    EXPECT_EQ(form->ColorPanel()->Color(), MakeColor(10, 20, 30));
    EXPECT_EQ(form->ColorPanel()->toolTip(), "Background color");
    // The edit holds only the size of the angle; choosing right is what makes the value handed
    // back negative.
    form->DirectionButton(D::Right)->click();
    OkButton(form)->click();
  });
  // The second argument is the gamma setting; it comes back unchanged as the third parameter
  // value.
  TQtOperationUi ui(nullptr, 1.8);
  ui.SetSelection({10, 20, 110, 30});
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  EXPECT_TRUE(seen);
  EXPECT_NEAR(values.Number(0), -5.7106, 1e-4);
  EXPECT_EQ(values.Number(1), MakeColor(10, 20, 30));
  EXPECT_EQ(values.Number(2), 1.8);
  // OK also stores the signed angle as the remembered one for the next opening.
  EXPECT_DOUBLE_EQ(TRotateDialogModel::RememberedDegrees(), values.Number(0));
}

TEST_F(GeometryDialogsTest, RotateDialogPresetsAndTypedAnglesDriveOk) {
  TRotateForm form(0, {});
  form.show();
  EXPECT_TRUE(form.AngleButton(C::Quarter)->isChecked());
  EXPECT_EQ(form.AngleEdit()->text(), "90");
  // Typing switches the choice to free, and "12,5" with its comma is not a valid angle, so OK goes
  // disabled.
  Type(form.AngleEdit(), "12,5");
  EXPECT_TRUE(form.AngleButton(C::Free)->isChecked());
  EXPECT_FALSE(OkButton(&form)->isEnabled());
  // A preset click rewrites the edit with its own angle, which makes the input valid again.
  form.AngleButton(C::Half)->click();
  EXPECT_EQ(form.AngleEdit()->text(), "180");
  EXPECT_TRUE(OkButton(&form)->isEnabled());
  Type(form.AngleEdit(), "-12.5");
  EXPECT_TRUE(OkButton(&form)->isEnabled());
  EXPECT_EQ(form.Model().SignedDegrees(), -12.5);
  // Cancel leaves the remembered angle alone.
  form.reject();
  // After ForgetForTesting in SetUp the remembered angle reads 90, and reject does not overwrite
  // it with -12.5.
  EXPECT_EQ(TRotateDialogModel::RememberedDegrees(), 90);
}

TEST_F(GeometryDialogsTest, ResizeCanvasDialogHandsSizeAnchorAndColor) {
  TLinearBitmap image(40, 30, TPixelFormat::Bgr24);
  const TCommandRow& row = CommandRow(TCommandId::ResizeCanvas);
  TParameterValues values(row.parameters);
  WhenModalShown([](QWidget* modal) {
    auto* form = qobject_cast<TResizeCanvasForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Resize canvas");
    // The size edits start at the image's 40 x 30; false picks the width edit, true the height.
    EXPECT_EQ(form->SizeEdit(false)->text(), "40");
    EXPECT_EQ(form->SizeEdit(true)->text(), "30");
    EXPECT_TRUE(form->PositionButton(0)->isChecked());
    // A zero width is invalid and keeps OK disabled until a positive width is typed.
    Type(form->SizeEdit(false), "0");
    EXPECT_FALSE(OkButton(form)->isEnabled());
    Type(form->SizeEdit(false), "64");
    EXPECT_TRUE(OkButton(form)->isEnabled());
    form->PositionButton(8)->click();
    // The panel is set and its ColorChosen signal emitted, as a user's pick would do, so the form
    // takes the colour.
    form->ColorPanel()->SetColor(MakeColor(1, 2, 3));
    emit form->ColorPanel()->ColorChosen(MakeColor(1, 2, 3));
    OkButton(form)->click();
  });
  TQtOperationUi ui(nullptr, 2.2);
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  // Values come back in the row's order: width, height, anchor index, colour; the untouched height
  // keeps 30.
  EXPECT_EQ(values.Number(0), 64);
  EXPECT_EQ(values.Number(1), 30);
  EXPECT_EQ(values.Number(2), 8);
  EXPECT_EQ(values.Number(3), MakeColor(1, 2, 3));
  // The next dialog starts at the remembered anchor and colour.
  TResizeCanvasForm next(10, 10);
  EXPECT_TRUE(next.PositionButton(8)->isChecked());
  EXPECT_EQ(next.ColorPanel()->Color(), MakeColor(1, 2, 3));
}

// The page's bars slant by 3 degrees: deskewing turns it (the window grows) and the status bar
// says so while it works, without asking anything.
TEST_F(GeometryDialogsTest, DeskewShowsItsStatusTextAndStraightensThePage) {
  QTemporaryDir dir;
  const std::string page = std::string(PIXTREL_TEST_DATA) + "/geometry/page_cw3.png";
  // The page named on the command line is opened by the form itself, hence the wait for its one
  // window.
  TMainForm form(MakeRegistryImageOpener(), ParseCommandLine({page}), dir.path() + "/");
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return form.Workspace()->subWindowList().size() == 1; }));
  auto* window = qobject_cast<TPlainImageWindow*>(form.Workspace()->subWindowList()[0]->widget());
  ASSERT_NE(window, nullptr);
  const int32_t width = window->Document().Image().Width();
  QStringList messages;
  // Every message is collected, since the working text need not still be shown once trigger
  // returns.
  QObject::connect(form.statusBar(), &QStatusBar::messageChanged, [&](const QString& message) { messages << message; });
  form.findChild<QAction*>("Command_deskew-image")->trigger();
  EXPECT_TRUE(messages.contains("Aligning...")) << messages.join("|").toStdString();
  // A turned page needs a larger bounding box, so a wider image shows the deskew was applied by
  // the time trigger returned.
  EXPECT_GT(window->Document().Image().Width(), width);
}

}  // namespace
}  // namespace pixtrel

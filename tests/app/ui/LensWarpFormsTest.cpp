// The lens correction and warp dialogs as the user drives them, through the shell's editor table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <fstream>
#include <string>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/handlers/LensHandlers.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/ui/dialogs/LensCorrectionForm.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "app/ui/dialogs/WarpImageForm.h"
#include "image/LinearBitmap.h"
#include "processing/geometry/WarpPointsText.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::OkButton;
using testing::SaveDialogShot;
using testing::WaitUntil;
using testing::WhenModalShown;

class LensWarpFormsTest : public ::testing::Test {
protected:
  void SetUp() override { ForgetRememberedParameters(); }
  void TearDown() override { ForgetRememberedParameters(); }
};

// Locked colours follow red; the preview in the document is the handler's result; OK leaves the
// original for the dispatcher and hands over the values.
TEST_F(LensWarpFormsTest, LensDialogPreviewsAndHandsOverItsValues) {
  const TLinearBitmap original = testing::RandomImage(64, 48, TPixelFormat::Bgr24, 6);
  TLinearBitmap image = original;
  const TCommandRow& row = CommandRow(TCommandId::LensDistortionCorrection);
  TParameterValues values(row.parameters);
  bool seen = false;
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TLensCorrectionForm*>(modal);
    ASSERT_NE(form, nullptr);
    seen = true;
    EXPECT_EQ(form->windowTitle(), "Lens distortion correction");
    EXPECT_TRUE(form->LockColorsBox()->isChecked());
    form->StrengthEdit(0)->setValue(0.25);
    EXPECT_EQ(form->Param(1), 0.25);
    EXPECT_EQ(form->Param(2), 0.25);
    form->CenterEdit(0)->setValue(0.4);
    // The document shows the preview of exactly these values.
    TParameterValues expected(row.parameters);
    form->StoreInto(expected);
    TLinearBitmap corrected = original;
    TOperationContext context(corrected, 3, expected);
    LensDistortionCorrectionHandler(context);
    EXPECT_TRUE(WaitUntil([&] { return testing::SamePixels(image, corrected); }));
    form->DetectButton()->click();
    EXPECT_EQ(form->Lines().Lines().size(), 1u);  // the detection part starts with a line
    OkButton(form)->click();
  });
  TQtOperationUi ui(nullptr, 2.2);
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  EXPECT_TRUE(seen);
  EXPECT_TRUE(testing::SamePixels(image, original));
  EXPECT_EQ(values.Number("k-red"), 0.25);
  EXPECT_EQ(values.Number("k-blue"), 0.25);
  EXPECT_EQ(values.Number("center-x"), 0.4);
}

TEST_F(LensWarpFormsTest, LensDialogCancelRestoresTheImage) {
  const TLinearBitmap original = testing::RandomImage(40, 30, TPixelFormat::Indexed8, 1);
  TLinearBitmap image = original;
  const TCommandRow& row = CommandRow(TCommandId::LensDistortionCorrection);
  TParameterValues values(row.parameters);
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TLensCorrectionForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->LockColorsBox()->isEnabled());  // one plane only
    form->StrengthEdit(0)->setValue(-0.4);
    EXPECT_TRUE(WaitUntil([&] { return !testing::SamePixels(image, original); }));
    form->reject();
  });
  TQtOperationUi ui(nullptr, 2.2);
  EXPECT_FALSE(ui.EditParameters(row, image, values));
  EXPECT_TRUE(testing::SamePixels(image, original));
}

// A loaded file sets the five values and replaces the marked lines; planes of their own
// strengths are not locked together.
TEST_F(LensWarpFormsTest, LensDialogLoadsAParameterFile) {
  testing::TempDir dir;
  const std::string path = dir.File("lens.txt");
  // Three points on each of two bent lines of the grid.
  std::ofstream(path) << "0.5\n0.5\n-0.5\n-0.5\n-0.5\n2\n14\n10\n120\n8\n226\n10\n11\n90\n10\n16\n13\n165\n";
  TLinearBitmap image = testing::LoadFixtureImage("lens/barrel_grid.png");
  const TCommandRow& row = CommandRow(TCommandId::LensDistortionCorrection);
  TParameterValues values(row.parameters);
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TLensCorrectionForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->DetectButton()->click();
    form->LoadParameters(QString::fromStdString(path));
    EXPECT_TRUE(form->LockColorsBox()->isChecked());
    ASSERT_EQ(form->Lines().Lines().size(), 2u);
    EXPECT_EQ(form->Lines().Lines()[1].line.points[2].y, 165);
    SaveDialogShot(*form, "lens_correction");
    OkButton(form)->click();
  });
  TQtOperationUi ui(nullptr, 2.2);
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  EXPECT_EQ(values.Number("k-red"), -0.5);
  EXPECT_EQ(values.Number("k-blue"), -0.5);

  std::ofstream(path) << "0.4\n0.6\n0.01\n0.02\n0.03\n";
  TLinearBitmap color = testing::RandomImage(64, 48, TPixelFormat::Bgr24, 6);
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TLensCorrectionForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->LoadParameters(QString::fromStdString(path));
    EXPECT_FALSE(form->LockColorsBox()->isChecked());
    OkButton(form)->click();
  });
  ASSERT_TRUE(ui.EditParameters(row, color, values));
  EXPECT_EQ(values.Number("center-x"), 0.4);
  EXPECT_EQ(values.Number("center-y"), 0.6);
  EXPECT_EQ(values.Number("k-red"), 0.01);
  EXPECT_EQ(values.Number("k-green"), 0.02);
  EXPECT_EQ(values.Number("k-blue"), 0.03);
}

// Corners start at the image's; a moved corner goes into "points"; the next opening on an image
// of the same size starts from the confirmed corners.
TEST_F(LensWarpFormsTest, WarpDialogHandsOverTheCornersAndRemembersThem) {
  TLinearBitmap image = testing::LoadFixtureImage("lens/barrel_grid.png");
  const TCommandRow& row = CommandRow(TCommandId::Warp);
  TParameterValues values(row.parameters);
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TWarpImageForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Warp image");
    EXPECT_EQ(WarpCornersText(form->Corners()), "0,0;0,180;240,180;240,0");
    form->SetCurrentCorner(2);
    form->MoveCurrentCorner({70, 50});
    form->MoveCurrentCorner({300, 170});  // clamped into the image
    form->AutoCropBox()->setChecked(true);
    SaveDialogShot(*form, "warp_image");
    OkButton(form)->click();
  });
  TQtOperationUi ui(nullptr, 2.2);
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  EXPECT_EQ(values.Text("points"), "0,0;0,180;240,170;240,0");
  EXPECT_TRUE(values.Flag("auto-crop"));

  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TWarpImageForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(WarpCornersText(form->Corners()), "0,0;0,180;240,170;240,0");
    form->reject();
  });
  EXPECT_FALSE(ui.EditParameters(row, image, values));
}

}  // namespace
}  // namespace pixtrel

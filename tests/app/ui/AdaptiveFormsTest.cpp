// The three adaptive filter dialogs on a real preview worker: their controls reach the preview,
// OK leaves the original pixels and the values the operation runs with, and the option strings
// come back when a dialog is opened again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/AdaptiveNoiseReductionForm.h"
#include "app/ui/dialogs/AdaptiveSmoothSharpenFilterForm.h"
#include "app/ui/dialogs/SharpenImageForm.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;

// Stripes with a little noise: every filter changes them.
TLinearBitmap Picture(TPixelFormat format) {
  // Byte b of row y lies in column b / PixelSize. Columns alternate in 8-wide stripes of 60 and
  // 180, plus (b*7 + y*13) % 23. For example, b = 0 and y = 0 gives 60; the largest value is 180 +
  // 22 = 202.
  TLinearBitmap image(64, 48, format);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t b = 0; b < 64 * image.PixelSize(); ++b)
      image.Row(y)[b] = static_cast<uint8_t>(((b / image.PixelSize()) / 8 % 2 ? 180 : 60) + (b * 7 + y * 13) % 23);
  return image;
}

QStringList LabelTexts(QWidget& form) {
  QStringList texts;
  for (QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

struct AdaptiveFormsTest : ::testing::Test {
  // Remembered parameters are cleared before each test, so every dialog starts from its defaults.
  // A reopened dialog then sees only what this test stored.
  AdaptiveFormsTest() { ForgetRememberedParameters(); }
  int refreshes = 0;
};

TEST_F(AdaptiveFormsTest, NoiseReductionPreviewsAndHandsOverItsValues) {
  const TLinearBitmap original = Picture(TPixelFormat::Bgr24);
  TLinearBitmap image(original);
  {
    // The form previews into image in place. The callback counts refreshes.
    TAdaptiveNoiseReductionForm form(image, nullptr, [this] { ++refreshes; });
    form.show();
    EXPECT_EQ(form.windowTitle(), "Adaptive noise reduction");
    EXPECT_TRUE(LabelTexts(form).contains("Strength"));
    EXPECT_TRUE(form.GaussButton()->isChecked());
    EXPECT_FALSE(form.DoubleSizeBox()->isEnabled());
    // The preview runs on a worker, so the test polls with WaitUntil.
    EXPECT_TRUE(WaitUntil([&] { return refreshes > 0 && !SamePixels(image, original); }));
    TLinearBitmap expected(original);
    // The preview matches strength 5, 10 and 0 with Gauss and no double size, which are the form's
    // starting values.
    AdaptiveNoiseReduction(expected, 5, 10, 0, kAdaptiveGauss, false);
    EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, expected)); }));
    SaveDialogShot(form, "adaptive-noise-reduction");

    form.PyramidButton()->setChecked(true);
    EXPECT_TRUE(form.DoubleSizeBox()->isEnabled());
    form.DoubleSizeBox()->setChecked(true);
    auto edits = form.findChildren<QDoubleSpinBox*>();
    edits[0]->setValue(40);  // beyond the pyramid's 15
    // Param(0) is clamped to 15 once pyramid is chosen.
    EXPECT_EQ(form.Param(0), 15);
    expected = original;
    AdaptiveNoiseReduction(expected, 15, 10, 0, kAdaptivePyramid, true);
    EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, expected)); }));
    SaveDialogShot(form, "adaptive-noise-reduction-pyramid");
    form.accept();
    // After accept the image again holds the original pixels; the dialog only hands over values.
    EXPECT_TRUE(SamePixels(image, original));
    // The values follow the catalogue's parameter list for this command. StoreInto writes strength
    // at 0, the method at 3 and double size at 4.
    TParameterValues values(CommandRow(TCommandId::AdaptiveNoiseReduction).parameters);
    form.StoreInto(values);
    EXPECT_EQ(values.Number(0), 15);
    EXPECT_EQ(values.Number(3), kAdaptivePyramid);
    EXPECT_EQ(values.Number(4), 1);
  }
  // Built after the first form is destroyed, so pyramid, double size and 15 can only come from
  // what it remembered.
  TAdaptiveNoiseReductionForm again(image, nullptr, {});
  EXPECT_TRUE(again.PyramidButton()->isChecked());
  EXPECT_TRUE(again.DoubleSizeBox()->isChecked());
  EXPECT_EQ(again.Param(0), 15);
  again.reject();
}

TEST_F(AdaptiveFormsTest, NoiseReductionOnGrayDisablesChroma) {
  TLinearBitmap image = Picture(TPixelFormat::Indexed8);
  TAdaptiveNoiseReductionForm form(image, nullptr, {});
  auto edits = form.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(edits.size(), 3);
  // On an 8-bit grey image the third value is disabled and reads 0.
  EXPECT_FALSE(edits[2]->isEnabled());
  EXPECT_EQ(form.Param(2), 0);
  form.reject();
}

TEST_F(AdaptiveFormsTest, SharpenBoxAppearsForColorAndCancelRestores) {
  const TLinearBitmap original = Picture(TPixelFormat::Bgr24);
  TLinearBitmap image(original);
  TSharpenImageForm form(image, nullptr, [this] { ++refreshes; });
  form.show();
  EXPECT_EQ(form.windowTitle(), "Sharpen");
  EXPECT_TRUE(form.SeparatePlanesBox()->isVisible());
  EXPECT_EQ(form.SeparatePlanesBox()->text(), "Treat color planes separately");
  EXPECT_TRUE(WaitUntil([&] { return refreshes > 0 && !SamePixels(image, original); }));
  form.SeparatePlanesBox()->setChecked(true);
  // Checking the box triggers another preview run, seen as the model's HighPassRuns reaching 2.
  EXPECT_TRUE(WaitUntil([&] { return form.Model().HighPassRuns() == 2; }));
  SaveDialogShot(form, "sharpen");
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));

  TLinearBitmap gray = Picture(TPixelFormat::Indexed8);
  TSharpenImageForm grayForm(gray, nullptr, {});
  grayForm.show();
  // The separate-planes box is hidden for a grey image.
  EXPECT_FALSE(grayForm.SeparatePlanesBox()->isVisible());
  grayForm.reject();
}

TEST_F(AdaptiveFormsTest, SmoothSharpenShowsEdgesAndEnablesOkOnlyWithWork) {
  const TLinearBitmap original = Picture(TPixelFormat::Bgr24);
  TLinearBitmap image(original);
  TAdaptiveSmoothSharpenFilterForm form(image, nullptr, [this] { ++refreshes; });
  form.show();
  EXPECT_EQ(form.windowTitle(), "Smooth/sharpen");
  EXPECT_TRUE(WaitUntil([&] { return refreshes > 0 && !SamePixels(image, original); }));
  SaveDialogShot(form, "adaptive-smooth-sharpen");
  auto edits = form.findChildren<QDoubleSpinBox*>();
  edits[0]->setValue(0);
  edits[1]->setValue(0);
  // With both amounts at 0 there is nothing to do, so OK is disabled. Checking Show edges enables
  // it again.
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.ShowEdgesBox()->setChecked(true);
  EXPECT_TRUE(form.OkButton()->isEnabled());
  // The edge map (a grey image) replaces the preview for a moment, then the result returns.
  EXPECT_TRUE(WaitUntil([&] { return image.PixelFormat() == TPixelFormat::Indexed8; }));
  SaveDialogShot(form, "adaptive-smooth-sharpen-edges");
  // The result after the edge map can take longer, so the wait is raised to 8000 ms.
  EXPECT_TRUE(WaitUntil([&] { return image.PixelFormat() == TPixelFormat::Bgr24; }, 8000));
  edits[0]->setValue(3);
  form.accept();
  EXPECT_TRUE(SamePixels(image, original));
  // The form's extra remembered text, stored under its class name, is the single byte with value
  // 1.
  EXPECT_EQ(RememberedExtraText("TAdaptiveSmoothSharpenFilterForm"), std::string(1, '\1'));
}

}  // namespace
}  // namespace pixtrel

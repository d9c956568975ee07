// The frequency filter and restoration dialogs on a real preview worker: strokes and iterations
// reach the document as previews, Cancel gives the image back, and what the dialog hands over is
// what its last preview showed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <numbers>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/RestorationHandlers.h"
#include "app/ui/dialogs/FrequencyFilterForm.h"
#include "app/ui/dialogs/ImageRestorationForm.h"
#include "app/ui/dialogs/SpectrumPanel.h"
#include "processing/restoration/FrequencyFilter.h"
#include "processing/restoration/ImageRestoration.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;

// A grey ramp with a vertical grating of period 8.
TLinearBitmap Grated() {
  TLinearBitmap image(128, 128, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x)
      image.Row(y)[x] = static_cast<uint8_t>(std::lround(90 + y / 2.0 + 40 * std::sin(2 * std::numbers::pi * x / 8)));
  return image;
}

TEST(RestorationForms, FrequencyFilterPreviewsStrokesAndCancelRestores) {
  const TLinearBitmap original = Grated();
  TLinearBitmap image(original);
  QWidget owner;
  int refreshes = 0;
  TFrequencyFilterForm form(image, &owner, [&] { ++refreshes; });
  form.show();
  EXPECT_EQ(form.windowTitle(), "Frequency domain filter");
  ASSERT_TRUE(form.PreviewButton()->isVisible());
  TSpectrumPanel* panel = form.Panel();
  // The grating's peak lies 16 columns right of the centre, in the display's top row.
  const auto atPeak = QPoint(std::lround((64 + 16) * (panel->width() - 1) / 127.0), 0);
  QTest::mousePress(panel, Qt::LeftButton, {}, atPeak);
  ASSERT_FALSE(form.Model().Circles().empty());
  EXPECT_EQ(form.Model().Circles()[0].y, 64);
  form.PreviewButton()->click();
  EXPECT_TRUE(WaitUntil([&] { return !SamePixels(image, original); }));
  TLinearBitmap expected(original);
  FrequencyFilter(expected, form.Model().Circles());
  EXPECT_TRUE(SamePixels(image, expected));
  SaveDialogShot(form, "frequency-filter");
  TParameterValues values(CommandRow(TCommandId::FrequencyDomainFilter).parameters);
  form.StoreInto(values);
  EXPECT_EQ(values.Text("regions"), form.Model().RegionsText());
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST(RestorationForms, RestorationIteratesInStepsAndHandsOverTheTotal) {
  const TLinearBitmap original = LoadFixtureImage("restoration/scene_gauss2.png");
  TLinearBitmap image(original);
  TImageRestorationForm form(image, nullptr, {});
  form.show();
  EXPECT_EQ(form.windowTitle(), "Image restoration by deconvolution");
  EXPECT_EQ(form.ModelBox()->currentText(), "Motion blur");
  EXPECT_FALSE(testing::OkButton(&form)->isEnabled());
  form.ModelBox()->setCurrentIndex(static_cast<int>(TRestorationModel::GaussBlur));
  form.RadiusEdit()->setValue(2.8);
  form.IterationCountEdit()->setValue(3);
  form.IterateButton()->click();
  EXPECT_TRUE(WaitUntil([&] { return testing::OkButton(&form)->isEnabled(); }, 15000));
  form.IterateButton()->click();
  EXPECT_TRUE(WaitUntil([&] { return form.TotalIterations() == 6 && !form.Controller().Running(); }, 15000));
  EXPECT_TRUE(WaitUntil([&] { return !form.Controller().Running(); }, 15000));
  TLinearBitmap expected(original);
  RestoreImage(expected, form.Settings(), 6);
  EXPECT_TRUE(WaitUntil([&] { return SamePixels(image, expected); }, 15000));
  SaveDialogShot(form, "restoration");
  TParameterValues values(CommandRow(TCommandId::RestorationByDeconvolution).parameters);
  form.StoreInto(values);
  EXPECT_EQ(values.Integer("iterations"), 6);
  EXPECT_EQ(RestorationSettingsFrom(values).model, TRestorationModel::GaussBlur);
  EXPECT_DOUBLE_EQ(values.Number("spread"), 2.8);
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

}  // namespace
}  // namespace pixtrel

// The frequency filter and restoration dialogs on a real preview worker: strokes and iterations
// reach the document as previews, Cancel gives the image back, and what the dialog hands over is
// what its last preview showed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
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
#include "app/ui/dialogs/NewDocumentHooks.h"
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
  // The values run from 90 + 0 - 40 = 50 up to 90 + 63.5 + 40 = 193.5, so the rounded cast to
  // uint8_t never wraps.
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
  // The press alone adds a circle to the model, which is checked before any preview runs.
  QTest::mousePress(panel, Qt::LeftButton, {}, atPeak);
  ASSERT_FALSE(form.Model().Circles().empty());
  EXPECT_EQ(form.Model().Circles()[0].y, 64);
  form.PreviewButton()->click();
  // Polls because the preview is computed on a worker and only later lands in image.
  EXPECT_TRUE(WaitUntil([&] { return !SamePixels(image, original); }));
  TLinearBitmap expected(original);
  // The preview must equal the command's own filter, run on the original with the model's circles.
  FrequencyFilter(expected, form.Model().Circles());
  EXPECT_TRUE(SamePixels(image, expected));
  SaveDialogShot(form, "frequency-filter");
  TParameterValues values(CommandRow(TCommandId::FrequencyDomainFilter).parameters);
  form.StoreInto(values);
  EXPECT_EQ(values.Text("regions"), form.Model().RegionsText());
  // Cancel writes the original pixels back.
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
  // OK stays disabled until a run has produced a result.
  EXPECT_FALSE(testing::OkButton(&form)->isEnabled());
  form.ModelBox()->setCurrentIndex(static_cast<int>(TRestorationModel::GaussBlur));
  form.RadiusEdit()->setValue(2.8);
  // Two Iterate clicks of 3 each must add up to a total of 6.
  form.IterationCountEdit()->setValue(3);
  form.IterateButton()->click();
  // The 15000 ms timeouts leave room for the deconvolution worker.
  EXPECT_TRUE(WaitUntil([&] { return testing::OkButton(&form)->isEnabled(); }, 15000));
  form.IterateButton()->click();
  EXPECT_TRUE(WaitUntil([&] { return form.TotalIterations() == 6 && !form.Controller().Running(); }, 15000));
  EXPECT_TRUE(WaitUntil([&] { return !form.Controller().Running(); }, 15000));
  TLinearBitmap expected(original);
  // Six iterations from the original in one call must equal two runs of three. This shows the
  // second run continues from the first instead of restarting.
  RestoreImage(expected, form.Settings(), 6);
  EXPECT_TRUE(WaitUntil([&] { return SamePixels(image, expected); }, 15000));
  SaveDialogShot(form, "restoration");
  TParameterValues values(CommandRow(TCommandId::RestorationByDeconvolution).parameters);
  form.StoreInto(values);
  // StoreInto hands over the total, not the last run's count.
  EXPECT_EQ(values.Integer("iterations"), 6);
  EXPECT_EQ(RestorationSettingsFrom(values).model, TRestorationModel::GaussBlur);
  EXPECT_DOUBLE_EQ(values.Number("spread"), 2.8);
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

// Answers the next input prompts in turn with Values (the prompt's own default where a value is
// NaN), remembering their labels.
void AnswerPrompts(std::vector<double> values, QStringList& labels) {
  // With no answer left no handler is registered, so none is left waiting for an unrelated later
  // modal.
  if (values.empty()) return;
  // The vector is captured by copy and shrunk inside the mutable lambda, so each level holds only
  // the answers still due.
  testing::WhenModalShown([values, &labels](QWidget* modal) mutable {
    auto* prompt = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(prompt, nullptr);
    labels << prompt->windowTitle() + " " + prompt->labelText();
    const double value = values.front();
    // NaN leaves the prompt's own default in place.
    if (!std::isnan(value)) {
      if (prompt->inputMode() == QInputDialog::IntInput)
        prompt->setIntValue(static_cast<int>(value));
      else
        prompt->setDoubleValue(value);
    }
    values.erase(values.begin());
    // The handler for the next prompt is registered before this one is accepted, so it is ready
    // when the form opens that prompt.
    AnswerPrompts(values, labels);
    prompt->accept();
  });
}

TEST(RestorationForms, EstimateSpectrumAndTestSeriesOpenNewDocuments) {
  const TLinearBitmap original = LoadFixtureImage("restoration/scene_gauss2.png");
  TLinearBitmap image(original);
  std::vector<std::string> maps, images;
  // The hooks record the titles of new image and map documents in these vectors.
  SetNewDocumentHooks({.showImage = [&](TLinearBitmap, const std::string& title) { images.push_back(title); },
                       .showMap = [&](TMapDocument document) { maps.push_back(document.FileName()); }});
  {
    // The form lives in this block so that it is destroyed before the hooks are cleared and the
    // pixels compared.
    TImageRestorationForm form(image, nullptr, {});
    form.show();
    // Motion blur has the separable test; the round models the radius test.
    EXPECT_TRUE(form.LengthTestButton()->isVisible());
    EXPECT_FALSE(form.RadiusTestButton()->isVisible());
    form.EstimateSpectrumButton()->click();
    EXPECT_EQ(maps, std::vector<std::string>{"Filter spectrum estimate"});

    QStringList labels;
    // From keeps its default and To is 6; the titles checked below show that default as 5.
    AnswerPrompts({std::nan(""), 6}, labels);
    form.IterationCountEdit()->setValue(2);
    form.LengthTestButton()->click();
    EXPECT_EQ(labels, (QStringList{"Test Motion blur From:", "Test Motion blur To:"}));
    EXPECT_EQ(images, (std::vector<std::string>{"Motion blur=5", "Motion blur=6"}));

    form.ModelBox()->setCurrentIndex(static_cast<int>(TRestorationModel::GaussBlur));
    EXPECT_FALSE(form.LengthTestButton()->isVisible());
    ASSERT_TRUE(form.RadiusTestButton()->isVisible());
    SaveDialogShot(form, "restoration_gauss_model");
    images.clear();
    labels.clear();
    // From 1 to 2 in 3 steps gives a step of (2 - 1) / (3 - 1) = 0.5, hence spreads 1, 1.5 and 2.
    AnswerPrompts({1, 2, 3}, labels);
    form.RadiusTestButton()->click();
    EXPECT_EQ(labels, (QStringList{"Test Spread From:", "Test Spread To:", "Test Spread Steps:"}));
    EXPECT_EQ(images, (std::vector<std::string>{"Spread=1", "Spread=1.5", "Spread=2"}));
    // The radius edit is left at the last spread tested.
    EXPECT_DOUBLE_EQ(form.RadiusEdit()->value(), 2);
    form.reject();
  }
  // Cleared so that no later document reaches lambdas that refer to this test's local vectors.
  SetNewDocumentHooks({});
  EXPECT_TRUE(SamePixels(image, original));
}

}  // namespace
}  // namespace pixtrel

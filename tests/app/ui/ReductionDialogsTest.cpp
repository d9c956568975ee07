// The dialogs of colour reduction and colour matching, offscreen: "Select conversion method"
// (asked only for colour images of more than 256 colours, preset to the last choice) and
// "Color matcher" (live result in the image, Cancel gives the pixels back).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/ConversionMethodChoice.h"
#include "app/ui/dialogs/ColorMatcherForm.h"
#include "app/ui/dialogs/ConversionMethodForm.h"
#include "app/ui/dialogs/MessageForm.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "processing/reduction/ColorMatching.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;
using testing::WaitUntil;

// The form opens on the choice passed in: method index 4, with system colours on. The check box is
// disabled at that method and enabled for the first three, while its ticked state survives. So
// Choice() after the loop reports method 2, the last index set, with system colours still true.
TEST(ConversionMethodForm, SystemColorsOnlyForTheQuantisersMethods) {
  TConversionMethodForm form({4, true});
  auto* methods = form.findChild<QComboBox*>("DitheringBox");
  auto* systemColors = form.findChild<QCheckBox*>("IncludeWindowsColors");
  ASSERT_TRUE(methods && systemColors);
  ASSERT_EQ(methods->count(), 6);
  EXPECT_EQ(methods->itemText(0), "None, use nearest color");
  EXPECT_EQ(methods->currentText(), "IGS medium dithering");
  EXPECT_EQ(systemColors->text(), "Include Windows system colors");
  EXPECT_FALSE(systemColors->isEnabled());
  for (int method : {0, 1, 2}) {
    methods->setCurrentIndex(method);
    EXPECT_TRUE(systemColors->isEnabled()) << method;
  }
  form.show();
  testing::SaveDialogShot(form, "select_conversion_method");
  EXPECT_EQ(form.Choice().method, 2);
  EXPECT_TRUE(form.Choice().includeSystemColors);
}

TEST(ConversionMethodForm, AskedForManyColorsOnlyAndRemembered) {
  const TCommandRow& row = CommandRow(TCommandId::ConvertTo256Colors);
  TQtOperationUi ui(nullptr, 1.0);
  // LastConversionMethod() is shared state that presets the next dialog; clearing it here and
  // again at the end keeps other tests' choices out of this one.
  LastConversionMethod() = {};
  // At most 256 colours: mapped exactly, nothing asked.
  TLinearBitmap few(16, 16, TPixelFormat::Bgr24);
  few.FillColor(MakeColor(1, 2, 3));
  TParameterValues values(row.parameters);
  EXPECT_TRUE(ui.EditParameters(row, few, values));
  EXPECT_FALSE(NeedsConversionMethod(few));

  // 64 x 64 random pixels can hold up to 4096 colours, far over 256, so this image makes the
  // method dialog open.
  TLinearBitmap many = RandomImage(64, 64, TPixelFormat::Bgr24, 3);
  // The handler is registered before EditParameters because that call runs the dialog modally and
  // returns only after it has closed.
  testing::WhenModalShown([](QWidget* modal) {
    modal->findChild<QComboBox*>("DitheringBox")->setCurrentIndex(1);
    modal->findChild<QCheckBox*>("IncludeWindowsColors")->setChecked(true);
    testing::OkButton(modal)->click();
  });
  ASSERT_TRUE(ui.EditParameters(row, many, values));
  EXPECT_EQ(values.Number("dithering"), 1);
  // The ticked box reaches the parameters as the number 1.
  EXPECT_EQ(values.Number("include-windows-system-colors"), 1);
  // The next dialog opens on that choice; Cancel leaves it.
  int shownMethod = -1;
  // The handler reads the preset first, then picks method 5 and cancels. The checks below then
  // show both the preset from the last OK and that a rejected dialog leaves the remembered choice
  // at 1.
  testing::WhenModalShown([&](QWidget* modal) {
    shownMethod = modal->findChild<QComboBox*>("DitheringBox")->currentIndex();
    modal->findChild<QComboBox*>("DitheringBox")->setCurrentIndex(5);
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(ui.EditParameters(row, many, values));
  EXPECT_EQ(shownMethod, 1);
  EXPECT_EQ(LastConversionMethod().method, 1);
  LastConversionMethod() = {};
}

// An image whose left half is one colour and right half random, matched to two candidates.
class ColorMatcherTest : public ::testing::Test {
protected:
  // Seed 9 gives a random 40 x 20 image whose left 20 columns are then overwritten with kSource,
  // making the flat half the selection test reads. original_ keeps these pixels because the dialog
  // previews into image_ itself.
  ColorMatcherTest() {
    image_ = RandomImage(40, 20, TPixelFormat::Bgr24, 9);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x) image_.SetPixelColor(x, y, kSource);
    original_ = image_;
  }
  // Computes from original_, not image_, since image_ may already hold a preview.
  TLinearBitmap Expected(TColor target, TMatchModel model, bool gamma) const {
    TLinearBitmap expected;
    MatchColors(original_, expected, kSource, target, model, gamma);
    return expected;
  }
  // Polls because the preview may reach image_ only after the call that changed a control has
  // returned.
  bool Shows(const TLinearBitmap& expected) {
    return WaitUntil([&] { return bool(SamePixels(image_, expected)); });
  }

  static constexpr TColor kSource = MakeColor(100, 60, 40);
  const QList<TMatchCandidate> candidates_ = {{"first.png", MakeColor(200, 90, 30)},
                                              {"second.png", MakeColor(30, 140, 220)}};
  TLinearBitmap image_;
  TLinearBitmap original_;
  // Counts the refresh callbacks the form makes while previewing.
  int refreshes_ = 0;
};

TEST_F(ColorMatcherTest, EveryChangeShowsLiveAndCancelRestoresThePixels) {
  // The form writes its previews straight into image_ and calls the lambda for each refresh.
  TColorMatcherForm form(kSource, candidates_, image_, nullptr, [this] { ++refreshes_; });
  form.show();
  auto* images = form.findChild<QComboBox*>("ImageComboBox");
  auto* models = form.findChild<QComboBox*>("ColorModelBox");
  auto* gamma = form.findChild<QCheckBox*>("GammaCheckBox");
  auto* light = form.findChild<QCheckBox*>("LightCheckBox");
  ASSERT_TRUE(images && models && gamma && light);
  EXPECT_EQ(images->currentText(), "first.png");
  EXPECT_EQ(models->currentText(), "RGB");
  EXPECT_FALSE(gamma->isChecked());
  EXPECT_TRUE(light->isChecked());
  // Opened: the first image's colour, only hue and saturation matched.
  EXPECT_TRUE(Shows(Expected(MaintainLight(kSource, candidates_[0].mean), TMatchModel::Rgb, false)));
  testing::SaveDialogShot(form, "color_matcher");

  // Index 2 of the model box is expected to be HSI. With light unticked, the second candidate's
  // mean is used as it is.
  images->setCurrentIndex(1);
  models->setCurrentIndex(2);
  gamma->setChecked(true);
  light->setChecked(false);
  EXPECT_TRUE(Shows(Expected(candidates_[1].mean, TMatchModel::Hsi, true)));
  EXPECT_GT(refreshes_, 0);
  // Rejecting must write the original_ pixels back into image_.
  form.reject();
  EXPECT_TRUE(SamePixels(image_, original_));
}

TEST_F(ColorMatcherTest, OkHandsTheValuesToTheCommandAndNoCandidateOnlyTellsSo) {
  TQtOperationUi ui(nullptr, 1.0);
  const TCommandRow& row = CommandRow(TCommandId::ColorMatching);
  TParameterValues values(row.parameters);
  QString message;
  // With no candidates the UI only shows a message. Its label texts are joined so the wording can
  // be checked.
  testing::WhenModalShown([&](QWidget* modal) {
    for (QLabel* label : modal->findChildren<QLabel*>()) message += label->text();
    modal->close();
  });
  EXPECT_FALSE(ui.EditParameters(row, image_, values));
  EXPECT_TRUE(message.contains("No other images with a selection found")) << message.toStdString();
  EXPECT_TRUE(SamePixels(image_, original_));

  // The selection (the flat left half) gives the source colour.
  ui.SetAnalysisRect(TPixelRect{0, 0, 19, 19});
  ui.SetMatchCandidates(candidates_);
  testing::WhenModalShown([](QWidget* modal) {
    modal->findChild<QComboBox*>("ColorModelBox")->setCurrentIndex(1);
    testing::OkButton(modal)->click();
  });
  ASSERT_TRUE(ui.EditParameters(row, image_, values));
  // Controls not touched keep their defaults: the first candidate, gamma off and light on.
  EXPECT_EQ(values.Number("target-color"), candidates_[0].mean);
  EXPECT_EQ(values.Number("color-model"), 1);
  EXPECT_EQ(values.Number("gamma-mapping"), 0);
  EXPECT_EQ(values.Number("maintain-light"), 1);
  EXPECT_EQ(values.Number("source-color"), kSource);
  // The command runs afterwards, on the image as it was.
  EXPECT_TRUE(SamePixels(image_, original_));
}

}  // namespace
}  // namespace pixtrel

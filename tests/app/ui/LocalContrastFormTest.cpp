// The local contrast dialog on a real preview worker: its preview is what the operation makes
// of the dialog's values, a saturation change reuses the envelopes, and each method enables
// its own controls.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "ToneOperationRun.h"
#include "UiTestHelpers.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "app/ui/dialogs/LocalContrastForm.h"
#include "processing/tone/LocalContrast.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::ApplyOperation;
using testing::LoadFixtureImage;
using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;

struct LocalContrastFormTest : ::testing::Test {
  // Values remembered from an earlier OK would change the form's starting method and gammas;
  // forgetting them first gives each test the defaults.
  LocalContrastFormTest() { ForgetRememberedParameters(); }

  // The operation's result for the dialog's present values.
  static TLinearBitmap Expected(const TLocalContrastForm& form, const TLinearBitmap& original) {
    // StoreInto fills a value set laid out by the command's parameters, so the expectation is the
    // operation itself applied to an untouched original.
    TParameterValues values(CommandRow(TCommandId::IncreaseLocalContrast).parameters);
    form.StoreInto(values);
    return ApplyOperation(TCommandId::IncreaseLocalContrast, original, values);
  }
  // Waits until Image shows the operation's result for the dialog's present values.
  static ::testing::AssertionResult PreviewMatches(const TLocalContrastForm& form, const TLinearBitmap& image,
                                                   const TLinearBitmap& original) {
    const TLinearBitmap expected = Expected(form, original);
    // The preview worker updates the image later; the wait's own result is ignored, and the final
    // comparison carries the mismatch message if it never matched.
    WaitUntil([&] { return bool(SamePixels(image, expected)); });
    return SamePixels(image, expected);
  }

  // Counts calls of the refresh callback each form is given; the envelope test checks that it
  // grows on every right press.
  int refreshes = 0;
};

TEST_F(LocalContrastFormTest, ASaturationChangeBlendsAgainWithoutNewEnvelopes) {
  const TLinearBitmap original = LoadFixtureImage("localcontrast/colour.png");
  TLinearBitmap image(original);
  TLocalContrastForm form(image, std::nullopt, nullptr, [this] { ++refreshes; });
  form.show();
  form.MethodButton(1)->click();  // "Histogram (Y)"
  EXPECT_TRUE(form.SaturationEdit()->isEnabled());
  EXPECT_TRUE(PreviewMatches(form, image, original));
  // The first preview built envelopes; this count is the baseline for the next two changes.
  const int32_t envelopeRuns = form.EnvelopeRuns();
  EXPECT_GT(envelopeRuns, 0);
  const TLinearBitmap fullSaturation(image);

  // A saturation change only blends the result again, so the preview changes while EnvelopeRuns
  // stays the same.
  form.SaturationEdit()->setValue(30);
  EXPECT_TRUE(PreviewMatches(form, image, original));
  EXPECT_FALSE(SamePixels(image, fullSaturation));  // the change did reach the preview
  EXPECT_EQ(form.EnvelopeRuns(), envelopeRuns);
  SaveDialogShot(form, "local-contrast-histogram-y");

  form.ContrastEdit()->setValue(150);  // a contrast change narrows the envelopes anew
  EXPECT_TRUE(PreviewMatches(form, image, original));
  EXPECT_GT(form.EnvelopeRuns(), envelopeRuns);

  // Even OK restores the original: the image held only the preview, and applying is left to the
  // dialog's caller.
  form.accept();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST_F(LocalContrastFormTest, EveryMethodPreviewsWhatTheOperationDoes) {
  const TLinearBitmap original = LoadFixtureImage("localcontrast/colour.png");
  TLinearBitmap image(original);
  // This rectangle is the selection given to the dialog; only the method 2 expectation below
  // depends on it.
  TLocalContrastForm form(image, TPixelRect{8, 8, 40, 30}, nullptr, [this] { ++refreshes; });
  form.show();
  // Non-default high gamma and edge strength are set once, so each method's preview is checked
  // with them wherever it uses them.
  form.HighGammaEdit()->setValue(40);
  form.EdgeStrengthEdit()->setValue(50);
  struct TCase {
    int32_t method;
    bool rectHint, gamma, edge, saturation;
  };
  // Each row gives a method and whether the rect hint and gamma group are shown and edge strength
  // and saturation enabled.
  for (const TCase& c : {TCase{0, false, true, false, false}, TCase{1, false, true, true, true},
                         TCase{2, true, false, false, false}, TCase{3, false, true, false, false}}) {
    SCOPED_TRACE(c.method);
    form.MethodButton(c.method)->click();
    EXPECT_EQ(form.findChild<QLabel*>("RectHintLabel")->isVisibleTo(&form), c.rectHint);
    EXPECT_EQ(form.findChild<QWidget*>("GammaAdjustGroup")->isVisibleTo(&form), c.gamma);
    EXPECT_EQ(form.EdgeStrengthEdit()->isEnabled(), c.edge);
    EXPECT_EQ(form.SaturationEdit()->isEnabled(), c.saturation);
    TParameterValues values(CommandRow(TCommandId::IncreaseLocalContrast).parameters);
    form.StoreInto(values);
    EXPECT_EQ(values.Number("method"), c.method);
    // The operation's parameter values carry no rectangle, so the method 2 expectation is built
    // with the filter and the dialog's rectangle directly.
    if (c.method != 2) {
      EXPECT_TRUE(PreviewMatches(form, image, original));
      continue;
    }
    // "Reduce shadows" keeps the mean brightness of the selection the dialog was given.
    TLinearBitmap expected;
    TLocalContrastFilter(original, TPixelRect{8, 8, 40, 30}).Apply(LocalContrastSettingsFrom(values), expected);
    WaitUntil([&] { return bool(SamePixels(image, expected)); });
    EXPECT_TRUE(SamePixels(image, expected));
  }
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST_F(LocalContrastFormTest, AGrayImageUsesTheLuminanceMethodAndStaysGray) {
  const TLinearBitmap original = LoadFixtureImage("tone/grey.png");
  ASSERT_EQ(original.PixelFormat(), TPixelFormat::Indexed8);
  TLinearBitmap image(original);
  {
    TLocalContrastForm form(image, std::nullopt, nullptr, [this] { ++refreshes; });
    form.show();
    EXPECT_TRUE(form.MethodButton(1)->isChecked());
    // A grey image has a single plane, so the click is refused and method 1 stays checked.
    form.MethodButton(0)->click();  // no channels to take extremes of
    EXPECT_TRUE(form.MethodButton(1)->isChecked());
    EXPECT_FALSE(form.SaturationEdit()->isEnabled());
    form.LowGammaEdit()->setValue(20);
    EXPECT_TRUE(PreviewMatches(form, image, original));
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
    SaveDialogShot(form, "local-contrast-grey");
    form.accept();
  }
  // OK remembers the values for the next opening.
  TLocalContrastForm again(image, std::nullopt, nullptr, {});
  EXPECT_TRUE(again.MethodButton(1)->isChecked());
  EXPECT_EQ(again.LowGammaEdit()->value(), 20);
  for (QPushButton* button : again.findChildren<QPushButton*>())
    if (button->text() == "&Reset") button->click();
  // Reset brings the low gamma back to 0 but keeps method 1, the method a grey image starts on.
  EXPECT_TRUE(again.MethodButton(1)->isChecked());
  EXPECT_EQ(again.LowGammaEdit()->value(), 0);
  again.reject();
}

TEST_F(LocalContrastFormTest, TheRightButtonOnOriginalShowsTheEnvelopesInTurn) {
  const TLinearBitmap original = LoadFixtureImage("localcontrast/colour.png");
  TLinearBitmap image(original);
  TLocalContrastForm form(image, std::nullopt, nullptr, [this] { ++refreshes; });
  form.show();
  form.MethodButton(1)->click();  // "Histogram (Y)"
  form.ContrastEdit()->setValue(150);
  ASSERT_TRUE(PreviewMatches(form, image, original));
  const TLinearBitmap preview(image);

  // The envelopes a filter of its own makes for the same values, as grey images.
  TParameterValues values(CommandRow(TCommandId::IncreaseLocalContrast).parameters);
  form.StoreInto(values);
  TLocalContrastFilter filter(original);
  TLinearBitmap filtered, high, low;
  filter.Apply(LocalContrastSettingsFrom(values), filtered);
  filter.HighEnvelope().AssignTo(high);
  filter.LowEnvelope().AssignTo(low);
  // Equal envelopes would make the alternation below impossible to observe.
  ASSERT_FALSE(SamePixels(high, low));

  auto* button = form.findChild<QPushButton*>("OriginalButton");
  ASSERT_NE(button, nullptr);
  // Successive right presses step through the envelopes high, low, high; each release returns to
  // the preview.
  for (const TLinearBitmap* envelope : {&high, &low, &high}) {
    const int refreshed = refreshes;
    QTest::mousePress(button, Qt::RightButton);
    // While the button is held the envelope is shown as an Indexed8 grey image and a refresh was
    // requested.
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
    EXPECT_TRUE(SamePixels(image, *envelope));
    EXPECT_GT(refreshes, refreshed);
    if (envelope == &low) SaveDialogShot(form, "local-contrast-low-envelope");
    QTest::mouseRelease(button, Qt::RightButton);
    EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, preview)); }));  // the preview again
  }
  // The left button still shows the original while held.
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(SamePixels(image, original));
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, preview)); }));
  form.reject();
  // Rejecting restores the original just as OK does.
  EXPECT_TRUE(SamePixels(image, original));
}

}  // namespace
}  // namespace pixtrel

// The small preview dialogs of the image menus, opened the way the dispatcher opens them: each
// previews exactly what its command makes of the values typed in, and OK leaves the original
// pixels and those values for the command.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QRadioButton>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/SimplePreviewDialogs.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;
using testing::WaitUntil;
using testing::WhenModalShown;

// One command, with what is typed into its dialog and the same values as parameter text. This lets
// the dialog's preview and its hand-over be checked against the command run directly.
struct TCase {
  TCommandId command;
  std::vector<double> typed;                                   // into the visible edits, in order
  bool chooseEven = false;                                     // de-interlace's radio choice
  std::vector<std::pair<const char*, const char*>> arguments;  // the same values as pixtrel-cli takes them
};

TEST(SimplePreviewDialogs, PreviewWhatTheCommandMakesOfTheTypedValues) {
  const TLinearBitmap original = testing::RandomImage(40, 30, TPixelFormat::Bgr24, 11);
  const TCase cases[] = {
      {TCommandId::Saturation, {2.5}, false, {{"saturation", "2.5"}}},
      {TCommandId::ApplyThreshold, {100}, false, {{"threshold-value", "100"}}},
      {TCommandId::DeInterlace, {40}, true, {{"threshold-value", "40"}, {"even", "1"}}},
      {TCommandId::OutOfFocusBlur,
       {6, 40, 10},
       false,
       {{"filter-size", "6"}, {"focus-position", "40"}, {"depth-of-field", "10"}}},
  };
  for (const TCase& c : cases) {
    // Clears remembered values so a dialog does not open preset with the previous case's values.
    ForgetRememberedParameters();
    TParameterValues expectedValues(CommandRow(c.command).parameters);
    for (const auto& [name, text] : c.arguments) expectedValues.Set(name, text);
    TLinearBitmap expected;
    RunHandlerOnCopy(c.command, expectedValues, original, expected);
    // A case whose result equals the original could not tell a preview apart from no preview.
    ASSERT_FALSE(SamePixels(expected, original)) << int(c.command);

    TLinearBitmap image(original);
    bool previewed = false;
    WhenModalShown([&](QWidget* modal) {
      const QList<QDoubleSpinBox*> edits = modal->findChildren<QDoubleSpinBox*>();
      // Values go into the dialog's spin boxes in findChildren order, so typed must follow that
      // order.
      for (size_t i = 0; i < c.typed.size(); ++i) edits.at(qsizetype(i))->setValue(c.typed[i]);
      if (c.chooseEven) modal->findChild<QRadioButton*>("EvenButton")->setChecked(true);
      // Waited for inside the handler, while the dialog is still open, because the preview sits in
      // image only until OK.
      previewed = WaitUntil([&] { return bool(SamePixels(image, expected)); });
      static_cast<QDialog*>(modal)->accept();
    });
    TParameterValues values(CommandRow(c.command).parameters);
    ASSERT_TRUE(EditWithSimplePreviewDialog(c.command, nullptr, image, {}, values)) << int(c.command);
    EXPECT_TRUE(previewed) << int(c.command);
    // After OK the image holds the original pixels again; the command applies the values
    // afterwards.
    EXPECT_TRUE(SamePixels(image, original)) << int(c.command);
    TLinearBitmap applied;
    RunHandlerOnCopy(c.command, values, original, applied);
    // Running the command with the handed-over values reproduces the preview, so the values match
    // what was typed.
    EXPECT_TRUE(SamePixels(applied, expected)) << int(c.command);
  }
}

TEST(SimplePreviewDialogs, NoiseDialogsHandTheirStrengthToTheCommand) {
  for (TCommandId command : {TCommandId::WhiteNoise, TCommandId::SaltAndPepperNoise}) {
    ForgetRememberedParameters();
    TLinearBitmap image = testing::RandomImage(20, 10, TPixelFormat::Bgr24, 3);
    WhenModalShown([](QWidget* modal) {
      // Only the handed-over strength is checked here, not the pixels; the dialog's first spin box
      // gets 37.
      modal->findChild<QDoubleSpinBox*>()->setValue(37);
      static_cast<QDialog*>(modal)->accept();
    });
    TParameterValues values(CommandRow(command).parameters);
    ASSERT_TRUE(EditWithSimplePreviewDialog(command, nullptr, image, {}, values));
    EXPECT_EQ(values.Number("noise-strength"), 37) << int(command);
  }
}

}  // namespace
}  // namespace pixtrel

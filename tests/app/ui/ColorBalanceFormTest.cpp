// The colour balance dialog on a real preview worker: presets and rows reach the preview, the
// curve panel is edited by mouse, and OK leaves the original pixels and the settings that the
// operation then runs with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/BalanceCurvePanel.h"
#include "app/ui/dialogs/ColorBalanceForm.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;

// Byte x of row y holds (x * 3 + y * 11) cut to eight bits, so row 0 byte 40 is 120 and row 0 byte
// 95 wraps from 285 to 29. Each call builds a fresh copy, and the tests compare against it because
// the form writes its previews into the fixture's image.
TLinearBitmap Colors() {
  TLinearBitmap image(32, 16, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 32 * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 3 + y * 11);
  return image;
}

// The combo box keeps each preset as its int item data, so this gives -1 when the current model
// does not offer the preset.
int IndexOfPreset(QComboBox* box, TBalancePreset preset) { return box->findData(static_cast<int>(preset)); }

// image is the bitmap that the form previews into, and refreshes counts calls of the form's
// refresh callback. Forgetting remembered parameters first means that each test opens the dialog
// at its defaults, not at values that an earlier test accepted.
struct ColorBalanceFormTest : ::testing::Test {
  ColorBalanceFormTest() : image(Colors()) { ForgetRememberedParameters(); }
  TLinearBitmap image;
  int refreshes = 0;
};

TEST_F(ColorBalanceFormTest, ScaleRowsReachThePreviewAndOkRestoresTheOriginal) {
  // The callback only counts its calls, and the wait below treats the first call as the sign that
  // a preview has run.
  TColorBalanceForm form(image, nullptr, [this] { ++refreshes; });
  form.show();
  EXPECT_TRUE(WaitUntil([&] { return refreshes > 0; }));
  EXPECT_TRUE(SamePixels(image, Colors()));  // "Exposure" at its defaults changes nothing
  EXPECT_TRUE(form.InfoLabel()->text().startsWith("Mean: "));

  form.PresetBox()->setCurrentIndex(IndexOfPreset(form.PresetBox(), TBalancePreset::Scale));
  ASSERT_EQ(form.Model().Preset(), TBalancePreset::Scale);
  auto edits = form.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(edits.size(), 3);
  // Bgr24 keeps each pixel as blue, green, red, so only byte 1 of a pixel may drop to 0 while
  // bytes 0 and 2 keep the original values.
  edits[1]->setValue(-255);  // green gain 0
  const TLinearBitmap original = Colors();
  EXPECT_TRUE(WaitUntil([&] { return image.PixelAddress(5, 5)[1] == 0; }));
  EXPECT_EQ(image.PixelAddress(5, 5)[0], original.PixelAddress(5, 5)[0]);
  EXPECT_EQ(image.PixelAddress(5, 5)[2], original.PixelAddress(5, 5)[2]);
  SaveDialogShot(form, "color-balance-scale");

  // Accepting puts the original pixels back into image; the chosen settings live on only in the
  // model.
  form.accept();
  EXPECT_TRUE(SamePixels(image, original));
  // The values start from the catalogue's parameters for the command, and StoreInto then
  // overwrites them from the model, so the second spin box shows up as "row-2".
  TParameterValues values(CommandRow(TCommandId::ColorBalanceAndCurves).parameters);
  form.Model().StoreInto(values);
  EXPECT_EQ(values.Number("preset"), static_cast<int>(TBalancePreset::Scale));
  EXPECT_EQ(values.Number("row-2"), -255);
}

TEST_F(ColorBalanceFormTest, TheUserCurveIsEditedByMouse) {
  TColorBalanceForm form(image, nullptr, [this] { ++refreshes; });
  form.show();
  form.PresetBox()->setCurrentIndex(IndexOfPreset(form.PresetBox(), TBalancePreset::UserDefined));
  ASSERT_EQ(form.Model().Preset(), TBalancePreset::UserDefined);
  QWidget* panel = form.Panel();
  // Panel y runs downwards: output level 255 - y.
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(128, 255 - 128));
  // A hand-made move event carries Qt::LeftButton in the buttons state, so the panel sees a drag
  // with the button held.
  QMouseEvent drag(QEvent::MouseMove, QPointF(120, 255 - 200), panel->mapToGlobal(QPointF(120, 255 - 200)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &drag);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(120, 255 - 200));
  EXPECT_EQ(form.Model().Curve().Points(), (std::vector<TControlPoint>{{0, 0}, {120, 200}, {255, 255}}));
  // Level 120 of every channel now maps to 200 (byte 40 of row 0 holds 120), level 0 stays.
  const TLinearBitmap original = Colors();
  ASSERT_EQ(original.Row(0)[40], 120);
  // Byte 0 of row 0 is 0, and the curve's end point {0, 0} keeps it at 0, while byte 40 (120) must
  // come out as 200. The streamed value shows the actual byte on failure.
  EXPECT_TRUE(WaitUntil([&] { return image.Row(0)[0] == 0 && image.Row(0)[40] == 200; })) << int(image.Row(0)[40]);
  SaveDialogShot(form, "color-balance-user-curve");

  // The click at (121, 199) falls one level from the point at (120, 200), close enough to hit it,
  // and only the two end points remain.
  QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(121, 255 - 199));  // right click deletes
  EXPECT_EQ(form.Model().Curve().Points().size(), 2u);
  // Rejecting must also give back the untouched original pixels.
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST_F(ColorBalanceFormTest, AModelChangeOffersItsPresetsAndLabels) {
  TColorBalanceForm form(image, nullptr, [this] { ++refreshes; });
  // The combo index is cast straight from the enum, so this relies on the model box listing the
  // models in enum order.
  form.ModelBox()->setCurrentIndex(static_cast<int>(TBalanceModel::HSI));
  // The HSI model offers 13 presets, and Gamma is not among them.
  EXPECT_EQ(form.PresetBox()->count(), 13);
  EXPECT_EQ(IndexOfPreset(form.PresetBox(), TBalancePreset::Gamma), -1);
  form.PresetBox()->setCurrentIndex(IndexOfPreset(form.PresetBox(), TBalancePreset::Shadow));
  const QStringList labels = [&] {
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
    return texts;
  }();
  EXPECT_TRUE(labels.contains("Hue:"));
  EXPECT_TRUE(labels.contains("Intensity:"));
  SaveDialogShot(form, "color-balance-hsi");
  form.reject();
}

// Each of the three row values must preview exactly what ColorBalance makes of a fresh copy of the
// original with the model's settings.
TEST_F(ColorBalanceFormTest, PreviewsOfOneModelSplitTheOriginalOnce) {
  const TLinearBitmap original = Colors();
  TColorBalanceForm form(image, nullptr, [this] { ++refreshes; });
  form.show();
  form.ModelBox()->setCurrentIndex(static_cast<int>(TBalanceModel::Lab));
  form.PresetBox()->setCurrentIndex(IndexOfPreset(form.PresetBox(), TBalancePreset::Shadow));
  auto edits = form.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(edits.size(), 3);
  for (double row : {-120.0, 40.0, 90.0}) {
    edits[0]->setValue(row);
    TLinearBitmap expected(original);
    ColorBalance(expected, form.Model().Settings(), 0);
    EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, expected)); })) << row;
  }
  // After three previews in the same Lab model the split counter still stands at one, so a row
  // change does not split the original again.
  EXPECT_EQ(form.PreviewSplitRuns(), 1);
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

}  // namespace
}  // namespace pixtrel

// The white balance dialog: rows measured over the given rectangle (gains above the colour
// balance rows' range included), the preview that makes the rectangle grey, and OK handing the
// rows to the operation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include "ToneOperationRun.h"
#include "UiTestHelpers.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/WhiteBalanceForm.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::ApplyOperation;
using testing::LoadFixtureImage;
using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;

// The rose photo with a patch of (R, G, B) = (200, 100, 50) at columns 10..29, rows 10..24.
TLinearBitmap RoseWithPatch() {
  TLinearBitmap image = LoadFixtureImage("colour/rose.png");
  for (int32_t y = 10; y <= 24; ++y)
    for (int32_t x = 10; x <= 29; ++x) {
      uint8_t* pixel = image.PixelAddress(x, y);  // blue, green, red
      pixel[0] = 50;
      pixel[1] = 100;
      pixel[2] = 200;
    }
  return image;
}

TEST(WhiteBalanceForm, ThePatchOfMean200_100_50BecomesGray) {
  ForgetRememberedParameters();
  const TLinearBitmap original = RoseWithPatch();
  TLinearBitmap image(original);
  int refreshes = 0;
  TWhiteBalanceForm form(image, TPixelRect{10, 10, 29, 24}, nullptr, [&] { ++refreshes; });
  EXPECT_EQ(form.windowTitle(), "Adjust white balance");
  EXPECT_FALSE(form.ModelBox()->isEnabled());
  EXPECT_FALSE(form.PresetBox()->isEnabled());
  EXPECT_EQ(form.Model().Preset(), TBalancePreset::Scale);
  // Grey L = (2 * 200 + 3 * 100 + 50) / 6 = 125: gains 0.625, 1.25 and 2.5; the blue row 382.5
  // lies beyond the rows' usual 255 and is kept.
  EXPECT_DOUBLE_EQ(form.Model().RowValue(0), 0.625 * 255 - 255);
  EXPECT_DOUBLE_EQ(form.Model().RowValue(1), 1.25 * 255 - 255);
  EXPECT_DOUBLE_EQ(form.Model().RowValue(2), 2.5 * 255 - 255);

  form.show();
  EXPECT_TRUE(WaitUntil([&] { return image.PixelAddress(15, 15)[0] == 125; }));
  const uint8_t* patch = image.PixelAddress(15, 15);
  EXPECT_EQ((std::array<int, 3>{patch[0], patch[1], patch[2]}), (std::array<int, 3>{125, 125, 125}));
  SaveDialogShot(form, "white-balance");

  TParameterValues values(CommandRow(TCommandId::AdjustWhiteBalance).parameters);
  form.StoreInto(values);
  EXPECT_TRUE(SamePixels(image, ApplyOperation(TCommandId::AdjustWhiteBalance, original, values)));

  form.accept();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST(WhiteBalanceForm, ACorrectedRowReachesTheOperation) {
  ForgetRememberedParameters();
  const TLinearBitmap original = RoseWithPatch();
  TLinearBitmap image(original);
  TWhiteBalanceForm form(image, TPixelRect{10, 10, 29, 24}, nullptr, {});
  form.show();
  auto edits = form.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(edits.size(), 3);
  edits[1]->setValue(0);  // green gain 1
  TParameterValues values(CommandRow(TCommandId::AdjustWhiteBalance).parameters);
  form.StoreInto(values);
  const TLinearBitmap expected = ApplyOperation(TCommandId::AdjustWhiteBalance, original, values);
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, expected)); }));
  EXPECT_EQ(image.PixelAddress(15, 15)[1], 100);
  EXPECT_EQ(image.PixelAddress(15, 15)[0], 125);

  for (QPushButton* button : form.findChildren<QPushButton*>())
    if (button->text() == "&Reset") button->click();
  EXPECT_DOUBLE_EQ(form.Model().RowValue(1), 1.25 * 255 - 255);  // measured again
  EXPECT_DOUBLE_EQ(form.Model().RowValue(2), 2.5 * 255 - 255);
  EXPECT_TRUE(WaitUntil([&] { return image.PixelAddress(15, 15)[1] == 125; }));
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

}  // namespace
}  // namespace pixtrel

// The texture synthesis dialog on a real preview worker: it previews exactly what the command
// gives for the document's selection, choosing a method proposes its texel size, and OK leaves
// the original pixels and the chosen values.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/ui/dialogs/TextureSynthForm.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;

constexpr TSelectionRect kHole{48, 34, 71, 53};

// What the command gives on a document whose selection is the rectangle kHole.
TLinearBitmap CommandResult(const TLinearBitmap& original, const TParameterValues& values) {
  TBitmapDocument document(original, 0);
  document.SetSelection(kHole);
  TOperationContext context(document.Image(), ImageKindOf(document.Image()), values);
  context.SetDocument(&document);
  CommandRow(TCommandId::TextureSynthesis).handler(context);
  return document.Image();
}

TEST(TextureSynthFormTest, PreviewsTheFilledSelection) {
  ForgetRememberedParameters();
  // The periodic texture with the selected hole blacked out, so that filling it shows.
  TLinearBitmap original = testing::LoadFixtureImage("texture/tiled.png");
  TLinearBitmap selection(original.Width(), original.Height(), TPixelFormat::Indexed8);
  selection.Fill(0);
  for (int32_t y = kHole.top; y <= kHole.bottom; ++y)
    for (int32_t x = kHole.left; x <= kHole.right; ++x) {
      selection.Row(y)[x] = 255;
      original.SetPixelColor(x, y, 0);
    }
  TLinearBitmap image = original;

  TTextureSynthForm form(selection, image, nullptr, {});
  form.show();
  EXPECT_EQ(form.findChild<QLabel*>("MaskLabel")->text(), "Destination mask: <Selection>");
  auto edits = form.findChildren<QDoubleSpinBox*>();
  // Rows: method (hidden), texel size, random match error.
  QDoubleSpinBox* texelSize = edits[1];
  QDoubleSpinBox* randomError = edits[2];
  form.MethodGroup()->button(0)->click();  // Median
  EXPECT_EQ(texelSize->value(), 3);
  EXPECT_FALSE(randomError->isEnabled());
  form.MethodGroup()->button(1)->click();  // Average
  EXPECT_EQ(texelSize->value(), 5);
  form.MethodGroup()->button(3)->click();  // Source match
  EXPECT_EQ(texelSize->value(), 15);
  EXPECT_TRUE(randomError->isEnabled());
  texelSize->setValue(9);

  TParameterValues values(CommandRow(TCommandId::TextureSynthesis).parameters);
  values.Set("method", "source-match");
  values.Set("texel-size", "9");
  const TLinearBitmap expected = CommandResult(original, values);
  EXPECT_FALSE(SamePixels(expected, original));
  EXPECT_TRUE(testing::WaitUntil([&] { return bool(SamePixels(image, expected)); }, 20000));
  testing::SaveDialogShot(form, "texture-synthesis");
  form.accept();
  EXPECT_TRUE(SamePixels(image, original));
  TParameterValues chosen(CommandRow(TCommandId::TextureSynthesis).parameters);
  form.StoreInto(chosen);
  EXPECT_EQ(chosen.Integer("method"), 3);
  EXPECT_EQ(chosen.Integer("texel-size"), 9);
}

TEST(TextureSynthFormTest, WithoutASelectionGrowsFromTheCentre) {
  ForgetRememberedParameters();
  TLinearBitmap image(15, 11, TPixelFormat::Bgr24);
  image.Fill(0);
  image.SetPixelColor(7, 5, 0x40A0E0);
  TTextureSynthForm form(TLinearBitmap(), image, nullptr, {});
  EXPECT_EQ(form.findChild<QLabel*>("MaskLabel")->text(), "Destination mask: <Center pixel>");
  // A search method has no known window to match around a single pixel: the dialog starts with
  // Stocastic at texel size 3, and only the centre's colour can spread.
  EXPECT_EQ(form.MethodGroup()->checkedId(), 2);
  EXPECT_EQ(form.findChildren<QDoubleSpinBox*>()[1]->value(), 3);
  form.show();
  TLinearBitmap expected(15, 11, TPixelFormat::Bgr24);
  expected.FillColor(0x40A0E0);
  EXPECT_TRUE(testing::WaitUntil([&] { return bool(SamePixels(image, expected)); }));
  form.reject();
  EXPECT_EQ(image.GetPixelColor(0, 0), 0u);  // Cancel restores the original
}

}  // namespace
}  // namespace pixtrel

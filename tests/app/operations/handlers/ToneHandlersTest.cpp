/*
 * Runs the color mapper through TImageDispatcher with a scripted dialog and checks the curves that
 * LastColorCurves keeps afterwards, plus one pixel of the result; a second test checks how
 * SelectionBounds clips a rectangle to the image or reports nothing. TSettingUi supplies the
 * dialog's answers, so a test sets its parameters before each dispatcher.Run.
 */
#include <gtest/gtest.h>

#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/OperationUi.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "app/operations/handlers/ToneHandlers.h"

namespace pixtrel {
namespace {

// Sets the given parameters and limits to the selection with a sharp edge.
struct TSettingUi : TOperationUi {
  // Name and text pairs copied into the values on each run; a test replaces the whole list before
  // its next run.
  std::vector<std::pair<std::string, std::string>> parameters;
  // Ignores the row and the image, sets every pair in list order and always returns true.
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override {
    for (const auto& [name, text] : parameters) values.Set(name, text);
    return true;
  }
  bool AskFeather(int32_t& feather) override {
    feather = 0;
    return true;
  }
};

// Deterministic, so a fresh Ramp() serves as the untouched reference after the document has
// changed.
TLinearBitmap Ramp() {
  TLinearBitmap image(16, 8, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16 * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 5 + y);
  return image;
}

TEST(ToneHandlers, TheColorMapperLeavesItsTablesAsTheLastColorCurves) {
  TBitmapDocument document(Ramp());
  TSettingUi ui;
  TImageDispatcher dispatcher(document, ui);
  // Threshold on plane 1 only, which the test expects in the Green curve while Red and Blue stay
  // identity.
  ui.parameters = {{"preset", "2"}, {"threshold", "100"}, {"plane", "1"}};
  dispatcher.Run(TCommandId::ColorMapper);
  TLut threshold, identity;
  ThresholdMap(threshold, 100);
  IdentityMap(identity);
  EXPECT_EQ(LastColorCurves().Green, threshold);
  EXPECT_EQ(LastColorCurves().Red, identity);
  EXPECT_EQ(LastColorCurves().Blue, identity);
  // Byte 1 of pixel (3, 2) is row byte 10, whose Ramp value is 10 * 5 + 2 = 52, so the document
  // must hold threshold[52].
  EXPECT_EQ(document.Image().PixelAddress(3, 2)[1], threshold[Ramp().PixelAddress(3, 2)[1]]);

  // Runs on the already thresholded document; only the Red and Blue curves are checked for the
  // quantize preset.
  ui.parameters = {{"preset", "4"}, {"quantization-levels", "2"}};
  dispatcher.Run(TCommandId::ColorMapper);
  TLut quantized;
  QuantizeMap(quantized, 2);
  EXPECT_EQ(LastColorCurves().Red, quantized);
  EXPECT_EQ(LastColorCurves().Blue, quantized);
}

TEST(ToneHandlers, SelectionBoundsOfARectangleAndOfNone) {
  TBitmapDocument document(Ramp());
  EXPECT_FALSE(SelectionBounds(document).has_value());
  document.SetSelection({1, 2, 5, 30});  // clipped to the image
  // The bottom of 30 comes back as 7, the last of 8 rows, while right 5 fits in the width of 16
  // and is kept.
  const std::optional<TSelectionRect> bounds = SelectionBounds(document);
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->left, 1);
  EXPECT_EQ(bounds->top, 2);
  EXPECT_EQ(bounds->right, 5);
  EXPECT_EQ(bounds->bottom, 7);
  // Left 20 lies beyond the width of 16.
  document.SetSelection({20, 0, 30, 5});  // wholly outside: nothing selected
  EXPECT_FALSE(SelectionBounds(document).has_value());
}

}  // namespace
}  // namespace pixtrel

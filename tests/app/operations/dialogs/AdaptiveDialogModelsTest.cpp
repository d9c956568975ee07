// The widget-free halves of the three adaptive filter dialogs.
#include <gtest/gtest.h>

#include <atomic>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/AdaptiveNoiseReductionDialogModel.h"
#include "app/operations/dialogs/AdaptiveSmoothSharpenDialogModel.h"
#include "app/operations/dialogs/SharpenDialogModel.h"
#include "app/operations/handlers/AdaptiveHandlers.h"
#include "app/operations/handlers/OperationContext.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;

// Never set, so every preview given it runs to the end.
const std::atomic<bool> kNoAbort{false};

// Runs a command's catalogue handler on a copy of the image, with the given values. The input
// stays unchanged, so the same image can be reused for the direct algorithm call.
TLinearBitmap ByHandler(TCommandId id, const TLinearBitmap& image, const TParameterValues& values) {
  TLinearBitmap result(image);
  TOperationContext context(result, 3, values);
  CommandRow(id).handler(context);
  return result;
}

// The method sets the window limit: 55 for Gauss and 15 for the pyramid. Double size is offered
// only with the pyramid. The constructor's flag alone decides whether the chroma box is enabled.
TEST(AdaptiveNoiseReductionDialogModel, MethodDecidesWindowRangeAndDoubleSizeBox) {
  TAdaptiveNoiseReductionDialogModel model(true);
  EXPECT_EQ(model.Method(), kAdaptiveGauss);
  EXPECT_EQ(model.WindowEditMaximum(), 55);
  EXPECT_FALSE(model.DoubleSizeEnabled());
  model.SetMethod(kAdaptivePyramid);
  EXPECT_EQ(model.WindowEditMaximum(), 15);
  EXPECT_TRUE(model.DoubleSizeEnabled());
  EXPECT_TRUE(model.ChromaEnabled());
  EXPECT_FALSE(TAdaptiveNoiseReductionDialogModel(false).ChromaEnabled());
}

// The string holds two characters, method then double size. Each input in the bad list fails on
// length, on a character that is not 0 or 1, or both. Every one leaves the model at its "10"
// start, so a bad string applies nothing.
TEST(AdaptiveNoiseReductionDialogModel, OptionStringHoldsMethodAndDoubleSize) {
  TAdaptiveNoiseReductionDialogModel model(true);
  EXPECT_EQ(model.OptionString(), "10");
  model.SetMethod(kAdaptivePyramid);
  model.SetDoubleSize(true);
  EXPECT_EQ(model.OptionString(), "01");
  TAdaptiveNoiseReductionDialogModel restored(true);
  restored.LoadOptionString("01");
  EXPECT_EQ(restored.Method(), kAdaptivePyramid);
  EXPECT_TRUE(restored.DoubleSize());
  for (const char* bad : {"", "1", "21", "0x", "011"}) {
    TAdaptiveNoiseReductionDialogModel untouched(true);
    untouched.LoadOptionString(bad);
    EXPECT_EQ(untouched.OptionString(), "10") << bad;
  }
}

// Stored values, preview, handler and the direct call all have to agree. Here 30.4 arrives as 30,
// and chroma goes to 0 because the constructor was given false.
TEST(AdaptiveNoiseReductionDialogModel, PreviewIsTheOperationOnTheValuesItStores) {
  const TLinearBitmap gray = RandomImage(40, 30, TPixelFormat::Indexed8, 1);
  TAdaptiveNoiseReductionDialogModel model(false);
  model.SetMethod(kAdaptivePyramid);
  TParameterValues values(CommandRow(TCommandId::AdaptiveNoiseReduction).parameters);
  model.StoreInto({7, 30.4, 60}, values);
  EXPECT_EQ(values.Number("chroma-strength"), 0) << "chroma is forced to 0 for an 8-bit image";
  EXPECT_EQ(values.Number("method"), kAdaptivePyramid);
  TLinearBitmap preview;
  model.Preview(gray, preview, {7, 30.4, 60}, kNoAbort);
  TLinearBitmap expected(gray);
  AdaptiveNoiseReduction(expected, 7, 30, 0, kAdaptivePyramid, false);
  EXPECT_TRUE(SamePixels(preview, expected));
  EXPECT_TRUE(SamePixels(ByHandler(TCommandId::AdaptiveNoiseReduction, gray, values), expected));

  // Both rounded strengths below 1: a copy, also for a colour image (no YCbCr round trip).
  const TLinearBitmap color = RandomImage(20, 10, TPixelFormat::Bgr24, 2);
  // Strengths 0.4 and 0.49 both round to 0, so the preview is an exact copy of the colour input.
  TAdaptiveNoiseReductionDialogModel colorModel(true);
  colorModel.Preview(color, preview, {5, 0.4, 0.49}, kNoAbort);
  EXPECT_TRUE(SamePixels(preview, color));
}

// For a gray image the separate-planes option is hidden, and loading "3" does not switch it on.
// For colour, the empty string is the unchecked start, and "3" both sets the option and comes back
// unchanged.
TEST(SharpenDialogModel, BoxOnlyForColorAndItsOptionString) {
  TSharpenDialogModel gray(false);
  EXPECT_FALSE(gray.SeparatePlanesVisible());
  gray.LoadOptionString("3");
  EXPECT_FALSE(gray.SeparatePlanes());
  TSharpenDialogModel color(true);
  EXPECT_EQ(color.OptionString(), "");
  color.LoadOptionString("3");
  EXPECT_TRUE(color.SeparatePlanes());
  EXPECT_EQ(color.OptionString(), "3");
}

// Three previews that differ only in strength run the high-pass twice, because the first strength
// move still runs it and later ones reuse it. Switching separate planes off forces a third run.
// Both results must still match the handler.
TEST(SharpenDialogModel, StrengthMovesReuseTheHighPassAndMatchTheHandler) {
  const TLinearBitmap image = RandomImage(30, 20, TPixelFormat::Bgr24, 3);
  TSharpenDialogModel model(true);
  model.SetSeparatePlanes(true);
  TLinearBitmap preview;
  // The first preview streams the high-pass, the first strength move keeps it, later ones reuse it.
  model.Preview(image, preview, {10, 2, 0});
  model.Preview(image, preview, {15, 2, 0});
  model.Preview(image, preview, {25, 2, 0});
  EXPECT_EQ(model.HighPassRuns(), 2);
  TParameterValues values(CommandRow(TCommandId::Sharpen).parameters);
  model.StoreInto({25, 2, 0}, values);
  EXPECT_TRUE(SamePixels(preview, ByHandler(TCommandId::Sharpen, image, values)));
  model.SetSeparatePlanes(false);
  model.Preview(image, preview, {25, 2, 0});
  EXPECT_EQ(model.HighPassRuns(), 3);
  model.StoreInto({25, 2, 0}, values);
  EXPECT_TRUE(SamePixels(preview, ByHandler(TCommandId::Sharpen, image, values)));
}

// OK needs valid input plus something to do: a nonzero smooth or sharpen, or edges shown. Invalid
// input blocks OK even with both values set. The last case leaves edges checked, so the option
// string is the single byte 1. Loading an empty string clears that flag.
TEST(AdaptiveSmoothSharpenDialogModel, OkNeedsSomethingToDo) {
  TAdaptiveSmoothSharpenDialogModel model;
  struct TCase {
    bool valid, edges;
    double smooth, sharpen;
    bool ok;
  } cases[] = {{true, false, 0, 0, false},
               {true, false, 1, 0, true},
               {true, false, 0, 3, true},
               {true, true, 0, 0, true},
               {false, true, 2, 5, false}};
  for (const TCase& c : cases) {
    model.SetShowEdgesChecked(c.edges);
    EXPECT_EQ(model.OkEnabled(c.valid, c.smooth, c.sharpen), c.ok) << c.smooth << " " << c.sharpen << " " << c.edges;
  }
  EXPECT_EQ(model.OptionString(), std::string(1, '\1'));
  model.LoadOptionString("");
  EXPECT_FALSE(model.ShowEdgesChecked());
}

// Each row is 90 bytes, and the first 45 bytes are dark. That is pixels 0 to 14 at 20 and pixels
// 15 to 29 at 220. The edge map is 8-bit, with 255 at the step's pixel 14 and 0 at the flat left
// end. Turning the display off must give back the handler's result.
TEST(AdaptiveSmoothSharpenDialogModel, EdgeDisplayShowsTheEdgeMapThenTheResultAgain) {
  TLinearBitmap image(30, 10, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 90; ++x) image.RowAddress(y)[x] = x < 45 ? 20 : 220;
  TAdaptiveSmoothSharpenDialogModel model;
  TLinearBitmap preview;
  model.SetEdgeDisplay(true);
  model.Preview(image, preview, {2, 5, 1});
  EXPECT_EQ(preview.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(preview.RowAddress(5)[14], 255);
  EXPECT_EQ(preview.RowAddress(5)[0], 0);
  model.SetEdgeDisplay(false);
  model.Preview(image, preview, {2, 5, 1});
  TParameterValues values(CommandRow(TCommandId::AdaptiveSmoothSharpen).parameters);
  model.StoreInto({2, 5, 1}, values);
  EXPECT_TRUE(SamePixels(preview, ByHandler(TCommandId::AdaptiveSmoothSharpen, image, values)));
}

}  // namespace
}  // namespace pixtrel

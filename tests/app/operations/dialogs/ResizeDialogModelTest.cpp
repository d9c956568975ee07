/*
 * Tests the resize and repeat dialog models without widgets. In the resize model, pixel fields
 * accept expressions in w, h and r (r is w/h), and the percentage fields and, with the aspect
 * kept, the other side follow from the edited field. Invalid text disables OK but keeps the last
 * valid size. The symbols resolve only while a model exists. Captions and the method list depend
 * on whether the image uses a palette, and accepting remembers the method and the percentage mode
 * for the next dialog.
 */
#include "app/operations/dialogs/ResizeDialogModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

namespace pixtrel {
namespace {

using TField = TResizeDialogModel::TField;

// Pixel fields take expressions in w, h and r; the percentage follows, and with the aspect kept
// the other side and its percentage follow too. The edited field keeps what was typed.
TEST(ResizeDialogModel, FieldsFollowEachOther) {
  // One edit per case, applied to an 800 x 600 image: for example "33.3" in width % gives 800 ×
  // 0.333 = 266.4, so 266, and with the aspect kept 600 × 0.333 = 199.8, so 200, whose percentage
  // of 600 is shown as "33.33".
  const struct {
    bool keepAspect;
    TField field;
    const char* text;
    int32_t width, height;
    const char* texts[4];  // width, height, width %, height %
  } cases[] = {
      {true, TField::Width, "w/2", 400, 300, {"w/2", "300", "50", "50"}},
      {true, TField::Height, "h*1.5", 1200, 900, {"1200", "h*1.5", "150", "150"}},
      {true, TField::WidthPercent, "33.3", 266, 200, {"266", "200", "33.3", "33.33"}},
      {true, TField::Width, "332", 332, 249, {"332", "249", "41.5", "41.5"}},
      {false, TField::Width, "r*150", 200, 600, {"r*150", "600", "25", "100"}},
      {false, TField::HeightPercent, "12.5", 800, 75, {"800", "75", "100", "12.5"}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh 800 x 600 colour model so that no earlier edit leaks in.
    TResizeDialogModel model(800, 600, false, 2.2);
    // The aspect mode is set before the edit because the edit is propagated under the mode in
    // force when it is made.
    model.SetKeepAspect(c.keepAspect);
    model.Edit(c.field, c.text);
    SCOPED_TRACE(c.text);
    // Casting 0…3 to TField must match the order of texts: width, height, width %, height %.
    for (int32_t field = 0; field < 4; ++field)
      EXPECT_EQ(model.Text(static_cast<TField>(field)), c.texts[field]) << field;
    EXPECT_TRUE(model.OkEnabled());
    EXPECT_EQ(model.NewWidth(), c.width);
    EXPECT_EQ(model.NewHeight(), c.height);
  }
}

TEST(ResizeDialogModel, InvalidFieldsDisableOk) {
  // The texts cover an empty field, a parse error, a zero size, an oversized value, a negative
  // value and a division by zero.
  for (const char* text : {"", "w/", "0", "40000", "-5", "1/0"}) {
    TResizeDialogModel model(800, 600, false, 2.2);
    model.Edit(TField::Width, text);
    EXPECT_FALSE(model.OkEnabled()) << text;
    EXPECT_EQ(model.NewWidth(), 800) << text;  // the last valid size stays
    // A valid edit turns OK back on, so an invalid state does not stick.
    model.Edit(TField::Width, "640");
    EXPECT_TRUE(model.OkEnabled());
  }
}

TEST(ResizeDialogModel, SymbolsLiveAsLongAsTheDialog) {
  {
    TResizeDialogModel model(640, 480, false, 2.2);
    // r is 640 / 480, so r*3 is 4, which gives the expected 640 + 480 + 4.
    EXPECT_NEAR(static_cast<double>(EvaluateExpression("w+h+r*3", &GlobalSymbolTable())), 640 + 480 + 4, 1e-12);
  }
  // Once the model is destroyed, w no longer resolves in the global table and evaluation throws.
  EXPECT_THROW(EvaluateExpression("w", &GlobalSymbolTable()), EExpressionError);
}

TEST(ResizeDialogModel, CaptionsMethodsAndMemory) {
  TResizeDialogModel color(800, 600, false, 2.2);
  // r = 800 / 600 is shown with six significant digits.
  EXPECT_EQ(color.AspectCaption(), "Maintain aspect &ratio r=1.33333");
  EXPECT_EQ(color.GammaCaption(), "Gamma: 2.20");
  EXPECT_EQ(color.MethodCaptions().size(), 8u);
  EXPECT_EQ(color.Method(), TResizeMethod::WienerM4);  // the first choice
  // Index 5 is the method that a later colour dialog starts with, Lanczos3, once it has been
  // accepted.
  color.SetMethodIndex(5);
  color.Edit(TField::WidthPercent, "50");
  color.Accept();
  // The last accepted edit was a percentage field, so the next dialog opens in percentages.
  EXPECT_TRUE(TResizeDialogModel::StartWithPercentage());
  EXPECT_EQ(TResizeDialogModel(10, 10, false, 1).Method(), TResizeMethod::Lanczos3);

  // A palette image offers only pixel resize and shows no gamma.
  TResizeDialogModel palette(800, 600, true, 2.2);
  EXPECT_EQ(palette.GammaCaption(), "");
  EXPECT_EQ(palette.MethodCaptions(), std::vector<std::string>{"Pixel resize"});
  EXPECT_EQ(palette.Method(), TResizeMethod::Pixel);
  palette.Edit(TField::Width, "400");
  palette.Accept();
  // Accepting a pixel-field edit turns the percentage start off, while the remembered colour
  // method is left alone.
  EXPECT_FALSE(TResizeDialogModel::StartWithPercentage());
  EXPECT_EQ(TResizeDialogModel(10, 10, false, 1).Method(), TResizeMethod::Lanczos3);  // kept
}

TEST(RepeatDialogModel, SizeCaptionAndOk) {
  // The caption starts at the image's own 37 x 23, and OK starts off until a count is typed.
  TRepeatDialogModel model(37, 23);
  EXPECT_EQ(model.SizeCaption(), "Resulting image size: 37 x 23");
  EXPECT_FALSE(model.OkEnabled());
  model.EditCountX("3");
  // A horizontal count of 3 gives 37 × 3 = 111.
  EXPECT_EQ(model.SizeCaption(), "Resulting image size: 111 x 23");
  EXPECT_TRUE(model.OkEnabled());
  // Each bad count leaves the caption without a size and OK off; 1001 is rejected while 1000 is
  // accepted.
  for (const char* bad : {"", "0", "1001", "2x"}) {
    model.EditCountY(bad);
    EXPECT_EQ(model.SizeCaption(), "Resulting image size:") << bad;
    EXPECT_FALSE(model.OkEnabled()) << bad;
  }
  model.EditCountY("1000");
  // 23 × 1000 = 23000.
  EXPECT_EQ(model.SizeCaption(), "Resulting image size: 111 x 23000");
}

}  // namespace
}  // namespace pixtrel

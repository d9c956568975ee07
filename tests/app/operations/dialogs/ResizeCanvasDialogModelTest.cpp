/*
 * Tests the resize-canvas dialog model. It starts at the image's size with anchor 0, and it
 * remembers anchor and background for later instances only after Accept. Width and height texts
 * must be whole numbers from 1 to 32767 for OK to be enabled.
 */
#include "app/operations/dialogs/ResizeCanvasDialogModel.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

class ResizeCanvasDialogModelTest : public ::testing::Test {
protected:
  // The remembered anchor and colour outlive a model, so clearing them before and after each test
  // keeps the results independent of test order.
  void SetUp() override { TResizeCanvasDialogModel::ForgetForTesting(); }
  void TearDown() override { TResizeCanvasDialogModel::ForgetForTesting(); }
};

TEST_F(ResizeCanvasDialogModelTest, StartsAtTheImageSizeTopLeftAndRemembersAnchorAndColor) {
  TResizeCanvasDialogModel model(640, 480);
  EXPECT_EQ(model.WidthText(), "640");
  EXPECT_EQ(model.HeightText(), "480");
  EXPECT_EQ(model.Anchor(), 0);
  EXPECT_TRUE(model.OkEnabled());
  model.SetAnchor(7);
  model.SetBackground(0x00FF00);
  // Cancel remembers nothing.
  EXPECT_EQ(TResizeCanvasDialogModel(10, 10).Anchor(), 0);
  model.Accept();
  const TResizeCanvasDialogModel next(10, 10);
  EXPECT_EQ(next.Anchor(), 7);
  EXPECT_EQ(next.Background(), 0x00FF00u);
}

TEST_F(ResizeCanvasDialogModelTest, SidesAreWholeNumbersFromOneTo32767) {
  const struct {
    const char* text;
    int32_t side;  // 0: not valid
  } cases[] = {{"1", 1}, {"32767", 32767}, {"0", 0}, {"32768", 0}, {"-5", 0}, {"12.5", 0}, {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TResizeCanvasDialogModel model(100, 100);
    model.EditWidth(c.text);
    EXPECT_EQ(model.WidthText(), c.text);
    EXPECT_EQ(model.NewWidth(), c.side);
    EXPECT_EQ(model.OkEnabled(), c.side > 0);
    // Resetting the width to a valid 50 makes OK depend on the height text alone.
    model.EditWidth("50");
    model.EditHeight(c.text);
    EXPECT_EQ(model.NewHeight(), c.side);
    EXPECT_EQ(model.OkEnabled(), c.side > 0);
  }
}

}  // namespace
}  // namespace pixtrel

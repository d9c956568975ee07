/*
 * Covers the point editor behind the colour-balance curve, then the colour-balance dialog model.
 * The editor picks or inserts points on a press, keeps x order and the ends while dragging, and
 * refuses deletes below its minimum count. The model falls back to a preset the chosen colour
 * model offers, and the lock ties the rows together. Its values, passed through the image
 * dispatcher by a stub UI, must give the same pixels as ColorBalance called directly with the
 * model's settings.
 */
#include <gtest/gtest.h>

#include "app/operations/dialogs/ColorBalanceDialogModel.h"
#include "app/operations/dialogs/CurvePointEditor.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/OperationUi.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using TPoints = std::vector<TControlPoint>;
using testing::SamePixels;

// Distances in the cases are |dx| + |dy| from the nearest point. (105, 109) lies 5 + 9 = 14 from
// (100, 100) and picks it. (108, 108) lies 16 away and becomes a new point, placed by x.
TEST(CurvePointEditor, APressPicksTheNearestPointOrInsertsOneInOrder) {
  struct TCase {
    int32_t x, y;
    int32_t selected;
    TPoints points;
  };
  const TPoints start{{0, 0}, {100, 100}, {255, 255}};
  const TCase cases[] = {
      {105, 109, 1, start},                                         // distance 14: picked
      {108, 108, 2, {{0, 0}, {100, 100}, {108, 108}, {255, 255}}},  // distance 16: a new point
      {40, 200, 1, {{0, 0}, {40, 200}, {100, 100}, {255, 255}}},
      {0, 3, 0, start},  // the first point
  };
  for (const TCase& c : cases) {
    // A fresh editor per case keeps inserted points from carrying over into the next case. The
    // second argument is the editor's minimum point count.
    TCurvePointEditor editor(start, 2);
    editor.Press(c.x, c.y);
    EXPECT_EQ(editor.Selected(), c.selected) << c.x << "," << c.y;
    EXPECT_EQ(editor.Points(), c.points) << c.x << "," << c.y;
  }
}

// The drag moves the point from x 63 past 127 and 192, so it becomes index 3, and y 300 is clamped
// to 255. Dragging to x -20 stops at x 0, which is still index 1, after the first point. Pressing
// (255, 250) picks the last point, 5 away, and its x stays at 255.
TEST(CurvePointEditor, DraggingKeepsTheOrderAndTheEnds) {
  TCurvePointEditor editor({{0, 0}, {63, 63}, {127, 127}, {192, 192}, {255, 255}}, 5);
  editor.Press(63, 63);
  editor.Drag(200, 300);  // past two neighbours, y clamped
  EXPECT_EQ(editor.Points(), (TPoints{{0, 0}, {127, 127}, {192, 192}, {200, 255}, {255, 255}}));
  EXPECT_EQ(editor.Selected(), 3);
  editor.Drag(-20, 10);  // back to the front, but never before the first point
  EXPECT_EQ(editor.Points(), (TPoints{{0, 0}, {0, 10}, {127, 127}, {192, 192}, {255, 255}}));
  EXPECT_EQ(editor.Selected(), 1);

  editor.Press(255, 250);
  editor.Drag(100, 40);  // an end point moves only up and down
  EXPECT_EQ(editor.Points().back(), (TControlPoint{255, 40}));
  EXPECT_EQ(editor.Selected(), 4);
}

// (30, 90) is 60 from (63, 63), too far to pick, so it inserts a sixth point. That point can be
// deleted, which brings the count back to the minimum of 5 and clears the selection. A delete with
// nothing selected fails.
TEST(CurvePointEditor, DeleteKeepsTheEndsAndTheMinimumCount) {
  TCurvePointEditor editor({{0, 0}, {63, 63}, {127, 127}, {192, 192}, {255, 255}}, 5);
  editor.Press(127, 127);
  EXPECT_FALSE(editor.DeleteSelected());  // five points is the minimum here
  editor.Press(30, 90);
  EXPECT_TRUE(editor.DeleteSelected());
  EXPECT_EQ(editor.Points().size(), 5u);
  EXPECT_EQ(editor.Selected(), -1);
  EXPECT_FALSE(editor.DeleteSelected());

  TCurvePointEditor user({{0, 0}, {255, 255}}, 2);
  user.Press(0, 0);
  EXPECT_FALSE(user.DeleteSelected());
  EXPECT_EQ(user.Points().size(), 2u);
}

// In RGB, Gamma is not offered, so SetPreset keeps Exposure. YCbCr offers Gamma and relabels the
// rows. Switching to HSI drops Gamma back to Exposure and changes the checked channels. Keep
// offers no lock there.
TEST(ColorBalanceDialogModel, ModelChangesChooseChannelsPresetsAndLabels) {
  TColorBalanceDialogModel model;
  EXPECT_EQ(model.Rows()[0].Label, "Black point:");
  EXPECT_EQ(model.RowValue(1), 255);
  model.SetPreset(TBalancePreset::Gamma);  // RGB has no "Gamma"
  EXPECT_EQ(model.Preset(), TBalancePreset::Exposure);
  model.SetModel(TBalanceModel::YCbCr);
  EXPECT_EQ(model.Settings().Channels, 1u);
  model.SetPreset(TBalancePreset::Gamma);
  EXPECT_EQ(model.Rows()[2].Label, "Chrominance (r):");
  EXPECT_EQ(model.Rows()[2].SliderMaximum, 2.25);
  EXPECT_EQ(model.RowValue(0), 1);

  model.SetModel(TBalanceModel::HSI);  // HSI has no "Gamma": back to "Exposure"
  EXPECT_EQ(model.Preset(), TBalancePreset::Exposure);
  EXPECT_FALSE(model.ChannelChecked(0));
  EXPECT_TRUE(model.ChannelChecked(2));
  model.SetPreset(TBalancePreset::Gamma);
  EXPECT_EQ(model.Preset(), TBalancePreset::Exposure);
  model.SetPreset(TBalancePreset::Keep);
  EXPECT_EQ(model.Rows()[1].Label, "Saturation:");
  EXPECT_FALSE(model.LockOffered());

  // The lambda is invoked at once, so the preset list comes from a fresh model switched only to
  // YCbCr.
  const std::vector<TBalancePreset> ycbcr = [] {
    TColorBalanceDialogModel m;
    m.SetModel(TBalanceModel::YCbCr);
    return m.OfferedPresets();
  }();
  EXPECT_EQ(ycbcr.size(), 13u);
  EXPECT_EQ(std::count(ycbcr.begin(), ycbcr.end(), TBalancePreset::WBMin), 0);
  EXPECT_EQ(std::string(BalancePresetName(TBalancePreset::BrightnessContrast)), "Brightness & contrast");
}

// Exposure has no lock, so SetLocked(true) is ignored and row 0 alone is clamped from -200 to -85.
// Under Scale the lock copies 40 into all three rows. UserDefined drops the lock again.
TEST(ColorBalanceDialogModel, LockMovesTheRowsTogetherWithinTheirRanges) {
  TColorBalanceDialogModel model;
  model.SetLocked(true);
  EXPECT_FALSE(model.Locked());  // "Exposure" has no lock
  model.SetRowValue(0, -200);
  EXPECT_EQ(model.RowValue(0), -85);
  EXPECT_EQ(model.RowValue(1), 255);

  model.SetPreset(TBalancePreset::Scale);
  model.SetLocked(true);
  model.SetRowValue(1, 40);
  EXPECT_EQ(model.Settings().Rows, (std::array<double, 3>{40, 40, 40}));
  model.SetPreset(TBalancePreset::UserDefined);
  EXPECT_FALSE(model.Locked());
}

// The dialog's state handed to the operation through the catalogue row gives the same pixels
// as the algorithm run with the same settings.
struct TModelUi : TOperationUi {
  // Must be set before the dispatcher runs. EditParameters writes the model's values and returns
  // true so the operation goes ahead. AskFeather answers 0.
  const TColorBalanceDialogModel* model = nullptr;
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override {
    model->StoreInto(values);
    return true;
  }
  bool AskFeather(int32_t& feather) override {
    feather = 0;
    return true;
  }
};

// Each byte is x * 5 + y * 31 cut to 8 bits, so large sums wrap. For example, x 47 and y 7 give
// 452, which becomes 196.
TLinearBitmap Colors() {
  TLinearBitmap image(16, 8, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16 * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 5 + y * 31);
  return image;
}

// Each edit must change the image, which the second check ensures, so a do-nothing run cannot pass
// by matching an unchanged expected image. The unary plus turns each capture-free lambda into a
// function pointer, so the initializer list has a single type.
TEST(ColorBalanceDialogModel, TheStoredValuesRunTheSameOperation) {
  auto exposure = [](TColorBalanceDialogModel& m) {
    m.SetRowValue(0, 20);
    m.SetRowValue(2, 1.7);
  };
  auto scale = [](TColorBalanceDialogModel& m) {
    m.SetPreset(TBalancePreset::Scale);
    m.SetRowValue(1, -255);
  };
  auto curve = [](TColorBalanceDialogModel& m) {
    m.SetModel(TBalanceModel::Lab);
    m.SetPreset(TBalancePreset::UserDefined);
    m.Curve().Press(128, 200);
  };
  auto contrast = [](TColorBalanceDialogModel& m) {
    m.SetModel(TBalanceModel::YIQ);
    m.SetPreset(TBalancePreset::BrightnessContrast);
    m.SetRowValue(1, 50);
  };
  for (const auto& edit : {+exposure, +scale, +curve, +contrast}) {
    TColorBalanceDialogModel model;
    edit(model);
    TBitmapDocument document(Colors());
    TModelUi ui;
    ui.model = &model;
    TImageDispatcher dispatcher(document, ui);
    dispatcher.Run(TCommandId::ColorBalanceAndCurves);
    TLinearBitmap expected = Colors();
    ColorBalance(expected, model.Settings(), 0);
    EXPECT_TRUE(SamePixels(document.Image(), expected)) << BalancePresetName(model.Preset());
    EXPECT_FALSE(SamePixels(expected, Colors())) << BalancePresetName(model.Preset());
  }
}

}  // namespace
}  // namespace pixtrel

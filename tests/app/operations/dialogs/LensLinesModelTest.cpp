#include "app/operations/dialogs/LensLinesModel.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

TLensLinesModel Model() {
  return TLensLinesModel([](int32_t n) { return n - 1; });  // the lightest colour: white
}

TEST(LensLinesModel, PressesAddThenMoveTheNearestPoint) {
  TLensLinesModel model = Model();
  EXPECT_FALSE(model.Press({5, 5}, 1));  // no line to add to
  model.AddLine();
  EXPECT_EQ(model.Lines()[0].color, 0xFFFFFFu);
  EXPECT_EQ(model.ListText(0), "()");
  for (const TPointD p : {TPointD{10, 10}, TPointD{50, 12}, TPointD{90.6, 14.5}}) EXPECT_TRUE(model.Press(p, 1));
  EXPECT_EQ(model.Lines()[0].line.count, 3);
  EXPECT_EQ(model.ListText(0), "(10,10) (50,12) (91,14) ");  // halves to even
  // A fourth press moves the nearest point, and dragging carries it on.
  model.Press({48, 30}, 1);
  model.Drag({52, 31});
  EXPECT_EQ(model.ListText(0), "(10,10) (52,31) (91,14) ");
}

TEST(LensLinesModel, APressOnAPointSelectsItsLine) {
  TLensLinesModel model = Model();
  model.AddLine();
  model.Press({10, 10}, 2);
  model.AddLine();
  EXPECT_EQ(model.Selected(), 1);
  // Within the tolerance in x and y: the first line's point moves, the new line gains nothing.
  model.Press({11.5, 8.5}, 2);
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_EQ(model.Lines()[1].line.count, 0);
  EXPECT_DOUBLE_EQ(model.Lines()[0].line.points[0].x, 11.5);
  // Outside it: a new point of the selected line.
  model.Press({14, 10}, 2);
  EXPECT_EQ(model.Lines()[0].line.count, 2);

  model.DeleteSelected();
  EXPECT_EQ(model.Lines().size(), 1u);
  EXPECT_EQ(model.Selected(), 0);
  model.DeleteSelected();
  EXPECT_EQ(model.Selected(), -1);
}

}  // namespace
}  // namespace pixtrel

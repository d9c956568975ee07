// The rectangle selection driven by synthetic mouse and key events.
#include <gtest/gtest.h>

#include "app/view/SelectionTracker.h"

namespace pixtrel {
namespace {

// The rectangle shape handed to every LeftDown below.
constexpr uint8_t kRectangleMode = kSelectionShapeRectangle;

// A tracker for a width x height image at the given zoom; a negative zoom such as -4 is a reduced
// view.
TSelectionTracker Tracker(int32_t width = 200, int32_t height = 100, int32_t zoom = 1) {
  TSelectionTracker tracker;
  tracker.SetImageSize(width, height);
  tracker.SetZoom(zoom);
  return tracker;
}

// Presses, passes a midway point, reaches the target and releases there, so each drag includes at
// least two moves.
void Drag(TSelectionTracker& tracker, TViewPoint from, TViewPoint to) {
  tracker.LeftDown(from, kRectangleMode);
  tracker.LeftMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
  tracker.LeftMove(to);
  tracker.LeftUp(to);
}

void ExpectRect(const TSelectionRect& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EXPECT_EQ(s.left, left);
  EXPECT_EQ(s.top, top);
  EXPECT_EQ(s.right, right);
  EXPECT_EQ(s.bottom, bottom);
}

TEST(SelectionTracker, AClickWithoutADragLeavesNoSelection) {
  TSelectionTracker tracker = Tracker();
  Drag(tracker, {10, 10}, {50, 40});
  ASSERT_TRUE(tracker.HasRectangle());
  tracker.LeftDown({120, 70}, kRectangleMode);  // outside the rectangle: a new one starts
  tracker.LeftUp({120, 70});
  // After the click outside, neither the old rectangle nor a new one remains.
  EXPECT_FALSE(tracker.HasRectangle());
  EXPECT_EQ(tracker.Selection().left, kNoSelection);
}

TEST(SelectionTracker, NewRectanglesAreNormalisedAndClampedToTheImage) {
  const struct {
    TViewPoint from, to;
    int32_t left, top, right, bottom;
  } cases[] = {
      {{50, 40}, {10, 10}, 10, 10, 50, 40},    // dragged up and left
      {{190, 5}, {400, -30}, 190, 0, 199, 5},  // beyond the right and top edges
      {{-20, 120}, {30, 60}, 0, 60, 30, 99},   // started outside the image
      {{10, 10}, {10, 30}, 10, 10, 10, 30},    // one column wide is still a selection
  };
  // Coordinates clamp to the 200 x 100 image (x 0..199, y 0..99); right and bottom are inclusive,
  // so a drag from x 10 to 10 is one column wide.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y);
    TSelectionTracker tracker = Tracker();
    Drag(tracker, c.from, c.to);
    ExpectRect(tracker.Selection(), c.left, c.top, c.right, c.bottom);
  }
}

TEST(SelectionTracker, RatioLockDerivesTheHeightFromTheDraggedWidth) {
  TSelectionTracker tracker = Tracker(400, 300);
  tracker.SetRatio(2);
  Drag(tracker, {100, 100}, {199, 103});  // 100 wide, dragged downwards
  // Ratio 2 means twice as wide as high: columns 100..199 are 100 wide, so 50 rows, 100..149,
  // whatever the pointer's y.
  ExpectRect(tracker.Selection(), 100, 100, 199, 149);
  Drag(tracker, {300, 200}, {201, 190});  // 100 wide, dragged up and left
  // Dragged upwards from row 200, the 50 rows end at the start: 151..200.
  ExpectRect(tracker.Selection(), 201, 151, 300, 200);
}

TEST(SelectionTracker, RatioLockShortensTheWidthWhenTheHeightHitsTheImageEdge) {
  TSelectionTracker tracker = Tracker(400, 100);
  tracker.SetRatio(0.5);              // twice as high as wide
  Drag(tracker, {10, 60}, {49, 70});  // 40 wide would need 80 rows; only 40 are left below
  // From row 60 only rows 60..99 are left, 40 rows, so the width becomes 20: columns 10..29.
  ExpectRect(tracker.Selection(), 10, 60, 29, 99);
}

// Edge drags from a rectangle (50,30)-(150,70) in a 200 x 100 image.
TEST(SelectionTracker, EdgeDragsNeverCrossTheOppositeEdgeNorLeaveTheImage) {
  // The grab point decides which edges move; a dragged edge stops at the opposite edge, leaving a
  // single row or column, and at the image border.
  const struct {
    const char* what;
    TViewPoint grab, to;
    uint8_t dragMode;
    int32_t left, top, right, bottom;
  } cases[] = {
      {"left edge inwards", {51, 50}, {90, 50}, kDragLeft, 90, 30, 150, 70},
      {"left edge past the right", {51, 50}, {190, 50}, kDragLeft, 150, 30, 150, 70},
      {"left edge out of the image", {51, 50}, {-40, 50}, kDragLeft, 0, 30, 150, 70},
      {"right edge past the left", {149, 50}, {10, 50}, kDragRight, 50, 30, 50, 70},
      {"right edge out of the image", {149, 50}, {300, 50}, kDragRight, 50, 30, 199, 70},
      {"top edge past the bottom", {100, 31}, {100, 95}, kDragTop, 50, 70, 150, 70},
      {"bottom edge out of the image", {100, 69}, {100, 500}, kDragBottom, 50, 30, 150, 99},
      {"bottom-right corner past both", {150, 70}, {0, 0}, kDragRight | kDragBottom, 50, 30, 50, 30},
      {"top-left corner out", {50, 30}, {-9, -9}, kDragLeft | kDragTop, 0, 0, 150, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSelectionTracker tracker = Tracker();
    // The rectangle every case starts from: columns 50..150, rows 30..70.
    tracker.SetSelection({50, 30, 150, 70});
    tracker.LeftDown(c.grab, kRectangleMode);
    // The drag mode is fixed at the press from where the grab lands on the rectangle.
    EXPECT_EQ(tracker.DragMode(), c.dragMode);
    tracker.LeftMove(c.to);
    tracker.LeftUp(c.to);
    ExpectRect(tracker.Selection(), c.left, c.top, c.right, c.bottom);
  }
}

TEST(SelectionTracker, CornerDragWithRatioKeepsTheOppositeCorner) {
  TSelectionTracker tracker = Tracker(400, 300);
  tracker.SetRatio(2);
  tracker.SetSelection({100, 100, 199, 149});
  tracker.LeftDown({199, 149}, kRectangleMode);
  ASSERT_EQ(tracker.DragMode(), kDragRight | kDragBottom);
  tracker.LeftMove({299, 120});  // 200 wide: 100 high, whatever the pointer's y
  tracker.LeftUp({299, 120});
  // Columns 100..299 are 200 wide, so ratio 2 gives 100 rows from the kept top 100: 100..199.
  ExpectRect(tracker.Selection(), 100, 100, 299, 199);
}

TEST(SelectionTracker, MovingKeepsTheRectangleInsideTheImage) {
  TSelectionTracker tracker = Tracker();
  tracker.SetSelection({50, 30, 150, 70});
  tracker.LeftDown({100, 50}, kRectangleMode);
  ASSERT_EQ(tracker.DragMode(), kDragMove);
  tracker.LeftMove({110, 45});
  // The pointer moved by (10, -5), and the whole rectangle moved with it.
  ExpectRect(tracker.Selection(), 60, 25, 160, 65);
  tracker.LeftMove({400, -100});
  // The rectangle keeps its 101 x 41 size: pinned at column 199 it starts at 99, pinned at row 0
  // it ends at 40.
  ExpectRect(tracker.Selection(), 99, 0, 199, 40);
  tracker.LeftUp({400, -100});
  EXPECT_FALSE(tracker.Dragging());
}

TEST(SelectionTracker, ReducedViewsGrabEdgesFromFurtherAway) {
  TSelectionTracker tracker = Tracker(2000, 1000, -4);
  tracker.SetSelection({500, 300, 1500, 700});
  tracker.LeftDown({520, 500}, kRectangleMode);  // within 5 shown pixels = 20 image pixels
  EXPECT_EQ(tracker.DragMode(), kDragLeft);
  tracker.SetZoom(1);
  // At 1:1 the same 20 image pixels are 20 shown pixels, too far from the edge, so the press moves
  // the rectangle instead.
  tracker.LeftDown({520, 500}, kRectangleMode);
  EXPECT_EQ(tracker.DragMode(), kDragMove);
}

TEST(SelectionTracker, RightButtonRemovesTheSelection) {
  TSelectionTracker tracker = Tracker();
  tracker.SetSelection({5, 5, 20, 20});
  tracker.RightDown();
  EXPECT_FALSE(tracker.HasRectangle());
}

TEST(SelectionTracker, CtrlAndAltArrowsMoveEdgesWithinTheirLimits) {
  const struct {
    TArrowKey key;
    bool ctrl, alt;
    int32_t left, top, right, bottom;
  } cases[] = {
      {TArrowKey::Left, true, false, 0, 0, 1, 99},   // left already at 0
      {TArrowKey::Right, true, false, 1, 0, 1, 99},  // left up to the right edge
      {TArrowKey::Down, true, false, 0, 1, 1, 99},   // top moves down
      {TArrowKey::Right, false, true, 0, 0, 2, 99},  // right moves right
      {TArrowKey::Down, false, true, 0, 0, 1, 99},   // bottom already at the image edge
      {TArrowKey::Left, true, true, 0, 0, 0, 99},    // both: left stays at 0, right moves left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.key) << c.ctrl << c.alt);
    TSelectionTracker tracker = Tracker();
    // Two columns wide and the full height, so each case meets one limit: ctrl arrows move left or
    // top, alt arrows move right or bottom, within the image and never past the opposite edge.
    tracker.SetSelection({0, 0, 1, 99});
    // The key counts as handled even when the edge cannot move, as in the first case.
    EXPECT_TRUE(tracker.MoveEdgeByKey(c.key, c.ctrl, c.alt));
    ExpectRect(tracker.Selection(), c.left, c.top, c.right, c.bottom);
  }
}

TEST(SelectionTracker, ArrowKeysIgnoreMasksAndMissingSelections) {
  TSelectionTracker tracker = Tracker();
  tracker.SetSelection({kMaskSelection, 0, -1, -1});
  EXPECT_FALSE(tracker.MoveEdgeByKey(TArrowKey::Left, true, false));
  EXPECT_FALSE(tracker.MoveEdgeByKey(TArrowKey::Down, false, true));
  EXPECT_EQ(tracker.Selection().left, kMaskSelection);
  tracker.SetSelection({});
  EXPECT_FALSE(tracker.MoveEdgeByKey(TArrowKey::Left, true, true));
  tracker.SetSelection({3, 3, 9, 9});
  // Without ctrl or alt the key is not handled, leaving it for scrolling.
  EXPECT_FALSE(tracker.MoveEdgeByKey(TArrowKey::Left, false, false));  // plain arrows scroll
}

TEST(SelectionTracker, EmptyImagesStartNoSelection) {
  TSelectionTracker tracker = Tracker(0, 0);
  tracker.LeftDown({3, 3}, kRectangleMode);
  // LeftMove reports false, since no rectangle can form in a 0 x 0 image.
  EXPECT_FALSE(tracker.LeftMove({9, 9}));
  tracker.LeftUp({9, 9});
  EXPECT_FALSE(tracker.HasRectangle());
}

TEST(SelectionTracker, CursorOverTheRectangle) {
  TSelectionTracker tracker = Tracker(200, 100, 3);  // at 3:1 only the edge pixels count
  tracker.SetSelection({50, 30, 150, 70});
  const struct {
    TViewPoint at;
    TSelectionCursor cursor;
  } cases[] = {
      {{10, 10}, TSelectionCursor::BoxSelect}, {{50, 30}, TSelectionCursor::SizeNwse},
      {{150, 70}, TSelectionCursor::SizeNwse}, {{50, 70}, TSelectionCursor::SizeNesw},
      {{150, 30}, TSelectionCursor::SizeNesw}, {{50, 50}, TSelectionCursor::SizeWe},
      {{100, 70}, TSelectionCursor::SizeNs},   {{100, 50}, TSelectionCursor::SizeAll},
  };
  // Corners give the diagonal cursors, edges the one-axis cursors, the inside the move cursor and
  // points outside the rectangle box selection.
  for (const auto& c : cases) EXPECT_EQ(tracker.CursorAt(c.at), c.cursor) << c.at.x << "," << c.at.y;
}

}  // namespace
}  // namespace pixtrel

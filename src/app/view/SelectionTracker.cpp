/*
 * Tracks one rectangle selection in image pixel coordinates through mouse and arrow-key input.
 * LeftDown chooses from where the press lands whether the drag draws a new rectangle, moves the
 * current one or drags the edges near the pointer. LeftMove applies that mode and reports a
 * change, and LeftUp finishes the drag and normalises a new rectangle. A nonzero ratio ties height
 * to width while drawing or dragging a corner, through RatioCornerTowards. LeftDown ignores
 * presses until SetImageSize has given a positive size.
 */
#include "app/view/SelectionTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

// round(Value) as a pixel count of at least 1; huge values (tiny ratios) are capped far beyond
// any image, so the conversion never overflows.
int32_t PixelCount(double value) {
  return static_cast<int32_t>(std::clamp(RoundHalfEven(value), 1.0, double{1 << 30}));
}

// The corner SpanX pixels wide (counting the anchor's column) from Anchor in the given
// directions, with the height that keeps the ratio, or the width that fits the clamped height.
TViewPoint RatioCornerTowards(TViewPoint anchor, int32_t spanX, int32_t directionX, int32_t directionY, double ratio,
                              int32_t width, int32_t height) {
  // 64-bit arithmetic keeps anchor plus span from overflowing before the clamp. Example: anchor
  // (10,10), spanX 21, rightwards and down, ratio 2: x = 30, the height is round(10.5) = 10
  // (half-even), so y = 19.
  const int64_t x = anchor.x + int64_t{directionX} * (spanX - 1);
  const int64_t y = anchor.y + int64_t{directionY} * (PixelCount(spanX / ratio) - 1);
  if (y >= 0 && y < height)
    return {static_cast<int32_t>(std::clamp<int64_t>(x, 0, width - 1)), static_cast<int32_t>(y)};
  // Too high for the image: the height is what is left, and the width follows it.
  const int32_t clampedY = y < 0 ? 0 : height - 1;
  // Example: anchor y 10 going up, ratio 0.5 and spanX 21 want a height of 42, so y = -31. Clamped
  // to 0, spanY is 11 and the width is round(5.5) = 6, so x = anchor x + 5. x is still clamped, so
  // at the image's side the ratio is not kept.
  const int32_t spanY = std::abs(clampedY - anchor.y) + 1;
  const int64_t fittedX = anchor.x + int64_t{directionX} * (PixelCount(spanY * ratio) - 1);
  return {static_cast<int32_t>(std::clamp<int64_t>(fittedX, 0, width - 1)), clampedY};
}

}  // namespace

TViewPoint RatioCorner(TViewPoint anchor, TViewPoint point, double ratio, int32_t width, int32_t height) {
  // The span counts both the anchor's and the pointer's columns. A pointer on the anchor's column
  // counts as rightwards and downwards.
  return RatioCornerTowards(anchor, std::abs(point.x - anchor.x) + 1, point.x >= anchor.x ? 1 : -1,
                            point.y >= anchor.y ? 1 : -1, ratio, width, height);
}

void TSelectionTracker::SetImageSize(int32_t width, int32_t height) {
  // Negative sizes become 0, so LeftDown then ignores presses.
  imageWidth_ = std::max(0, width);
  imageHeight_ = std::max(0, height);
}

// A NaN or infinite ratio turns the ratio off (0), and a negative one counts by its magnitude.
void TSelectionTracker::SetRatio(double ratio) { ratio_ = std::isfinite(ratio) ? std::fabs(ratio) : 0; }

bool TSelectionTracker::Contains(TViewPoint point) const {
  return HasRectangle() && point.x >= selection_.left && point.x <= selection_.right && point.y >= selection_.top &&
         point.y <= selection_.bottom;
}

uint8_t TSelectionTracker::EdgesNear(TViewPoint point) const {
  uint8_t edges = 0;
  // Left is tested before right, so when both are near, left wins; likewise top wins over bottom.
  if (IsNearAtZoom(point.x, selection_.left, zoom_))
    edges |= kDragLeft;
  else if (IsNearAtZoom(point.x, selection_.right, zoom_))
    edges |= kDragRight;
  if (IsNearAtZoom(point.y, selection_.top, zoom_))
    edges |= kDragTop;
  else if (IsNearAtZoom(point.y, selection_.bottom, zoom_))
    edges |= kDragBottom;
  return edges;
}

TViewPoint TSelectionTracker::ClampToImage(TViewPoint point) const {
  // This needs a positive image size; LeftDown checks that before any drag can call it.
  return {std::clamp(point.x, 0, imageWidth_ - 1), std::clamp(point.y, 0, imageHeight_ - 1)};
}

void TSelectionTracker::LeftDown(TViewPoint point, uint8_t shape) {
  if (imageWidth_ <= 0 || imageHeight_ <= 0) return;
  dragging_ = true;
  // A press inside keeps the rectangle: the edges near the pointer become the drag mode, or a move
  // when none is near.
  if (Contains(point)) {
    dragMode_ = EdgesNear(point);
    if (dragMode_ == 0) dragMode_ = kDragMove;
    dragAnchor_ = point;
    return;
  }
  // A press elsewhere replaces the selection with a one-pixel rectangle at the clamped point. The
  // shape is recorded only here.
  shape_ = shape;
  dragMode_ = kDragNewRectangle;
  const TViewPoint start = ClampToImage(point);
  selection_ = {start.x, start.y, start.x, start.y};
  dragAnchor_ = start;
}

bool TSelectionTracker::LeftMove(TViewPoint point) {
  if (!dragging_ || !HasRectangle()) return false;
  const TSelectionRect before = selection_;
  if (dragMode_ == kDragNewRectangle)
    DragNewCorner(point);
  else if (dragMode_ == kDragMove)
    DragMoving(point);
  else
    DragEdges(point);
  // Reports true only on an actual change, so a pointer move within one pixel gives false.
  return selection_.left != before.left || selection_.top != before.top || selection_.right != before.right ||
         selection_.bottom != before.bottom;
}

// During a new drag Left/Top hold the start point and Right/Bottom the current corner.
void TSelectionTracker::DragNewCorner(TViewPoint point) {
  TViewPoint corner = ClampToImage(point);
  if (ratio_ != 0) corner = RatioCorner({selection_.left, selection_.top}, corner, ratio_, imageWidth_, imageHeight_);
  selection_.right = corner.x;
  selection_.bottom = corner.y;
}

void TSelectionTracker::DragMoving(TViewPoint point) {
  // The delta is clamped so the whole rectangle stays inside: with left 5 and right 20 in width
  // 100, a pointer 200 right of the anchor moves it by 99 - 20 = 79.
  const int32_t dx = std::clamp(point.x - dragAnchor_.x, -selection_.left, imageWidth_ - 1 - selection_.right);
  const int32_t dy = std::clamp(point.y - dragAnchor_.y, -selection_.top, imageHeight_ - 1 - selection_.bottom);
  selection_.left += dx;
  selection_.right += dx;
  selection_.top += dy;
  selection_.bottom += dy;
  // The anchor follows the raw pointer, so an overshoot past the border is forgotten and the
  // rectangle moves back as soon as the pointer does.
  dragAnchor_ = point;
}

void TSelectionTracker::DragEdges(TViewPoint point) {
  int32_t x = point.x;
  int32_t y = point.y;
  const bool horizontalEdge = (dragMode_ & (kDragLeft | kDragRight)) != 0;
  const bool verticalEdge = (dragMode_ & (kDragTop | kDragBottom)) != 0;
  if (ratio_ != 0 && horizontalEdge && verticalEdge) {
    // A corner: the opposite corner stays, the height follows the new width.
    const TViewPoint fixed{(dragMode_ & kDragLeft) != 0 ? selection_.right : selection_.left,
                           (dragMode_ & kDragTop) != 0 ? selection_.bottom : selection_.top};
    const int32_t towardsX = (dragMode_ & kDragLeft) != 0 ? -1 : 1;
    const int32_t towardsY = (dragMode_ & kDragTop) != 0 ? -1 : 1;
    // The pointer counts on the grabbed side of the fixed corner, at least one pixel wide.
    const int32_t spanX = std::max(0, (x - fixed.x) * towardsX) + 1;
    const TViewPoint corner = RatioCornerTowards(fixed, spanX, towardsX, towardsY, ratio_, imageWidth_, imageHeight_);
    x = corner.x;
    y = corner.y;
  }
  // Each dragged edge is clamped against the opposite one, so edges never cross and the rectangle
  // stays at least one pixel wide and high.
  if ((dragMode_ & kDragLeft) != 0) selection_.left = std::clamp(x, 0, selection_.right);
  if ((dragMode_ & kDragRight) != 0) selection_.right = std::clamp(x, selection_.left, imageWidth_ - 1);
  if ((dragMode_ & kDragTop) != 0) selection_.top = std::clamp(y, 0, selection_.bottom);
  if ((dragMode_ & kDragBottom) != 0) selection_.bottom = std::clamp(y, selection_.top, imageHeight_ - 1);
}

void TSelectionTracker::LeftUp(TViewPoint point) {
  if (!dragging_) return;
  LeftMove(point);
  dragging_ = false;
  // Only a new rectangle needs normalising, since it may have been drawn up or left of its start
  // point.
  if (dragMode_ != kDragNewRectangle || !HasRectangle()) return;
  TSelectionRect& s = selection_;
  s = {std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right), std::max(s.top, s.bottom)};
  s.right = std::min(s.right, imageWidth_ - 1);
  s.bottom = std::min(s.bottom, imageHeight_ - 1);
  // A single-pixel result counts as a click rather than a selection, and clears it.
  if (s.left == s.right && s.top == s.bottom) s = TSelectionRect{};
}

void TSelectionTracker::RightDown() {
  // A right press clears the selection and ends any drag.
  selection_ = TSelectionRect{};
  dragging_ = false;
}

bool TSelectionTracker::MoveEdgeByKey(TArrowKey key, bool ctrl, bool alt) {
  // Ctrl moves the left or top edge and Alt the right or bottom; with both held, both edges move.
  // The result is true even when clamping left the rectangle unchanged.
  if (!HasRectangle() || (!ctrl && !alt)) return false;
  const bool horizontal = key == TArrowKey::Left || key == TArrowKey::Right;
  const int32_t step = (key == TArrowKey::Left || key == TArrowKey::Up) ? -1 : 1;
  TSelectionRect& s = selection_;
  if (ctrl) {
    if (horizontal)
      s.left = std::clamp(s.left + step, 0, s.right);
    else
      s.top = std::clamp(s.top + step, 0, s.bottom);
  }
  if (alt) {
    if (horizontal)
      s.right = std::clamp(s.right + step, s.left, imageWidth_ - 1);
    else
      s.bottom = std::clamp(s.bottom + step, s.top, imageHeight_ - 1);
  }
  return true;
}

TSelectionCursor TSelectionTracker::CursorAt(TViewPoint point) const {
  if (!Contains(point)) return TSelectionCursor::BoxSelect;
  const uint8_t edges = EdgesNear(point);
  const bool left = (edges & kDragLeft) != 0, right = (edges & kDragRight) != 0;
  const bool top = (edges & kDragTop) != 0, bottom = (edges & kDragBottom) != 0;
  // Near two edges gives a diagonal cursor. Inside but away from every edge gives the move cursor.
  if ((left && top) || (right && bottom)) return TSelectionCursor::SizeNwse;
  if ((left && bottom) || (right && top)) return TSelectionCursor::SizeNesw;
  if (left || right) return TSelectionCursor::SizeWe;
  if (top || bottom) return TSelectionCursor::SizeNs;
  return TSelectionCursor::SizeAll;
}

}  // namespace pixtrel

#pragma once
// The rectangle selection as the mouse and the arrow keys edit it, without a window: the window
// forwards its events in image coordinates and repaints from Selection().
//
// A left press inside an existing rectangle grabs the edges near the pointer (or moves the whole
// rectangle); anywhere else it starts a new rectangle at the pointer. While the button is held,
// moves drag the grabbed part, kept inside the image and never past the opposite edge. A release
// normalises a new rectangle; a click without a drag leaves no selection. With a selection ratio
// new rectangles and dragged corners keep width / height = ratio.
#include <cstdint>

#include "app/operations/handlers/OperationDocument.h"
#include "app/view/SelectionKinds.h"
#include "app/view/ViewGeometry.h"

namespace pixtrel {

// What the left-button drag changes: a new rectangle, a set of edges, or the whole rectangle.
inline constexpr uint8_t kDragNewRectangle = 0;
inline constexpr uint8_t kDragTop = 1;
inline constexpr uint8_t kDragBottom = 2;
inline constexpr uint8_t kDragRight = 4;
inline constexpr uint8_t kDragLeft = 8;
inline constexpr uint8_t kDragMove = 16;

enum class TArrowKey : uint8_t { Left, Right, Up, Down };

// The pointer shape over a rectangle selection in rectangle-select mode.
enum class TSelectionCursor : uint8_t { BoxSelect, SizeNwse, SizeNesw, SizeWe, SizeNs, SizeAll };

class TSelectionTracker {
public:
  void SetImageSize(int32_t width, int32_t height);
  // The view's zoom decides how near the pointer must be to grab an edge.
  void SetZoom(int32_t zoom) { zoom_ = zoom; }
  // 0 = free; otherwise the width / height ratio rectangles keep (a negative ratio counts as
  // its absolute value).
  void SetRatio(double ratio);

  const TSelectionRect& Selection() const { return selection_; }
  void SetSelection(const TSelectionRect& selection) { selection_ = selection; }
  // A rectangle (Left >= 0); Left = -2 is the free-form mask, which this class leaves alone.
  bool HasRectangle() const { return selection_.left >= 0; }
  uint8_t Shape() const { return shape_; }
  uint8_t DragMode() const { return dragMode_; }
  bool Dragging() const { return dragging_; }

  // Left button down in rectangle (2) or ellipse (3) select mode, at an image point.
  void LeftDown(TViewPoint point, uint8_t shape);
  // Pointer move with the left button held; true when the selection changed.
  bool LeftMove(TViewPoint point);
  // Left button up: ends the drag; a new rectangle is normalised, a single pixel is dropped.
  void LeftUp(TViewPoint point);
  // Right button down in a select mode: the selection is removed.
  void RightDown();

  // Ctrl moves the left (Left/Right keys) or top (Up/Down) edge by one pixel, Alt the right or
  // bottom edge; both move both. Only rectangles are edited: without one, or while the selection
  // is a mask, the keys are ignored (false).
  bool MoveEdgeByKey(TArrowKey key, bool ctrl, bool alt);

  // The cursor for a pointer at an image point when no button is held.
  TSelectionCursor CursorAt(TViewPoint point) const;

private:
  bool Contains(TViewPoint point) const;
  uint8_t EdgesNear(TViewPoint point) const;
  TViewPoint ClampToImage(TViewPoint point) const;
  void DragNewCorner(TViewPoint point);
  void DragMoving(TViewPoint point);
  void DragEdges(TViewPoint point);

  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
  int32_t zoom_ = 1;
  double ratio_ = 0;
  TSelectionRect selection_;
  uint8_t shape_ = kSelectionShapeRectangle;
  uint8_t dragMode_ = kDragNewRectangle;
  bool dragging_ = false;
  TViewPoint dragAnchor_;
};

// The other corner of a rectangle from Anchor towards Point that keeps width / height = Ratio,
// inside an image of Width x Height: the height follows the width the pointer spans; when that
// would leave the image the height is clamped and the width follows it instead. Point must lie
// inside the image.
TViewPoint RatioCorner(TViewPoint anchor, TViewPoint point, double ratio, int32_t width, int32_t height);

}  // namespace pixtrel

/*
 * Each clearing command records one undo step and one change, then gives
 * TMapDocument::ZeroElements a rectangle to scan and a predicate that picks the elements inside
 * it. The eraser splits this: StartErasing records once per stroke, and each EraseMapAt only
 * zeroes.
 */
#include "app/document/MapSelectionClear.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// Whether the centre of pixel (X, Y) lies in the ellipse inscribed in Rect.
bool InsideInscribedEllipse(const TSelectionRect& rect, int32_t x, int32_t y) {
  // Radii come from the inclusive bounds: left 0, right 9 gives radius 5, and pixel 0's centre 0.5
  // gives dx = (0.5 - 5) / 5 = -0.9.
  const double radiusX = (rect.right - rect.left + 1) / 2.0;
  const double radiusY = (rect.bottom - rect.top + 1) / 2.0;
  const double dx = (x + 0.5 - rect.left - radiusX) / radiusX;
  const double dy = (y + 0.5 - rect.top - radiusY) / radiusY;
  return dx * dx + dy * dy <= 1;
}

bool InsideRect(const TSelectionRect& rect, int32_t x, int32_t y) {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

TSelectionRect WholeMap(const TMapDocument& document) {
  return {.left = 0, .top = 0, .right = document.Map().Width() - 1, .bottom = document.Map().Height() - 1};
}

void RecordClear(TMapDocument& document, const char* name) {
  document.RecordUndo(name);
  document.MarkChanged();
}

}  // namespace

void ClearMapSelection(TMapDocument& document) {
  if (!document.HasSelection()) return;
  const TSelectionRect rect = document.Selection();
  // Recording comes before zeroing so that the step holds the map as it was.
  RecordClear(document, "Clear selection");
  if (document.SelectionShape() == kSelectionShapeEllipse)
    document.ZeroElements(rect, [&rect](int32_t x, int32_t y) { return InsideInscribedEllipse(rect, x, y); });
  else
    document.ZeroElements(rect, [](int32_t, int32_t) { return true; });
}

void ClearOutsideMapSelection(TMapDocument& document) {
  if (!document.HasSelection()) return;
  // Throws before any undo step or change is recorded.
  if (document.SelectionShape() != kSelectionShapeRectangle) throw Exception(kMapShapeNotImplemented);
  const TSelectionRect rect = document.Selection();
  RecordClear(document, "Clear outside selection");
  // Scans the whole map and keeps the elements inside the rectangle.
  document.ZeroElements(WholeMap(document), [&rect](int32_t x, int32_t y) { return !InsideRect(rect, x, y); });
}

void StartErasing(TMapDocument& document) { RecordClear(document, "Eraser"); }

void EraseMapAt(TMapDocument& document, int32_t x, int32_t y) {
  const TSelectionRect around{.left = x - kMapEraserRadius,
                              .top = y - kMapEraserRadius,
                              .right = x + kMapEraserRadius,
                              .bottom = y + kMapEraserRadius};
  document.ZeroElements(around, [x, y](int32_t px, int32_t py) {
    // Both offsets are scaled by the same radius, so the cleared area is a disc: offset (5, 0) is
    // cleared, but (4, 4) gives 0.64 + 0.64 > 1 and is not.
    const double dx = static_cast<double>(px - x) / kMapEraserRadius;
    const double dy = static_cast<double>(py - y) / kMapEraserRadius;
    return dx * dx + dy * dy <= 1;
  });
}

}  // namespace pixtrel

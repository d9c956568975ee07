/*
 * FitZoom compares the image plus the window frame against the workspace area to choose 1:1 or a
 * reduction. FitToWindow applies that zoom to a TViewGeometry and sizes the window from the
 * displayed extent plus the frame. PlaceInArea then trims and shifts the window so it ends inside
 * the area.
 */
#include "app/view/FitToWindow.h"

#include <algorithm>

#include "app/view/ViewGeometry.h"
#include "app/view/WindowPlacement.h"

namespace pixtrel {

int32_t FitZoom(const TFitInput& input) {
  const int64_t width = int64_t{input.imageWidth} + input.frameExtraX;
  const int64_t height = int64_t{input.imageHeight} + input.frameExtraY;
  const int64_t areaWidth = std::max(1, input.areaWidth);
  const int64_t areaHeight = std::max(1, input.areaHeight);
  // Both axes must be strictly smaller to keep 1:1. Otherwise the reduction is the integer
  // quotient plus one: 3000 wide plus 10 of frame in a 1000-wide area gives 3010 / 1000 + 1 = 4,
  // so the zoom is -4.
  if (width < areaWidth && height < areaHeight) return 1;
  const int64_t reduction = std::max(width / areaWidth, height / areaHeight) + 1;
  // The reduction is capped at -kMinZoom while still 64-bit, so the narrowing cast cannot overflow
  // however large the image is.
  return ClampZoom(static_cast<int32_t>(-std::min<int64_t>(reduction, -kMinZoom)));
}

TFitResult FitToWindow(const TFitInput& input) {
  TViewGeometry view;
  view.SetImageSize(input.imageWidth, input.imageHeight);
  view.SetZoom(FitZoom(input));
  TFitResult result;
  result.zoom = view.Zoom();
  // DisplayRight and DisplayBottom are used as inclusive last-pixel coordinates, so adding 1 turns
  // them into the view's width and height.
  const TWindowRect placed =
      PlaceInArea({input.windowLeft, input.windowTop, input.frameExtraX + view.DisplayRight() + 1,
                   input.frameExtraY + view.DisplayBottom() + 1},
                  input.areaWidth, input.areaHeight);
  result.windowWidth = placed.width;
  result.windowHeight = placed.height;
  result.windowLeft = placed.left;
  result.windowTop = placed.top;
  return result;
}

}  // namespace pixtrel

#include "app/view/FitToWindow.h"

#include <algorithm>

#include "app/view/ViewGeometry.h"

namespace pixtrel {

int32_t FitZoom(const TFitInput& input) {
  const int64_t width = int64_t{input.imageWidth} + input.frameExtraX;
  const int64_t height = int64_t{input.imageHeight} + input.frameExtraY;
  const int64_t areaWidth = std::max(1, input.areaWidth);
  const int64_t areaHeight = std::max(1, input.areaHeight);
  if (width < areaWidth && height < areaHeight) return 1;
  const int64_t reduction = std::max(width / areaWidth, height / areaHeight) + 1;
  return ClampZoom(static_cast<int32_t>(-std::min<int64_t>(reduction, -kMinZoom)));
}

TFitResult FitToWindow(const TFitInput& input) {
  TViewGeometry view;
  view.SetImageSize(input.imageWidth, input.imageHeight);
  view.SetZoom(FitZoom(input));
  TFitResult result;
  result.zoom = view.Zoom();
  const int32_t wanted = input.frameExtraX + view.DisplayRight() + 1;
  const int32_t wantedHeight = input.frameExtraY + view.DisplayBottom() + 1;
  result.windowWidth = std::max(0, std::min(wanted, input.areaWidth - input.windowLeft));
  result.windowHeight = std::max(0, std::min(wantedHeight, input.areaHeight - input.windowTop));
  return result;
}

}  // namespace pixtrel

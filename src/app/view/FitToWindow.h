#pragma once
// The zoom, size and place a document window takes when it opens: 1:1 when the image fits the
// workspace area, else the smallest reduction that makes it fit; the window as large as its
// view, moved towards the area's top-left as far as it takes to end inside the area.
#include <cstdint>

namespace pixtrel {

struct TFitInput {
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  // The workspace area available to document windows (at least 1 x 1).
  int32_t areaWidth = 1;
  int32_t areaHeight = 1;
  // What the window frame adds to the client size (window size - client size + 1); 0 when the
  // window is maximised.
  int32_t frameExtraX = 0;
  int32_t frameExtraY = 0;
  // Where the window's top-left corner is wished inside the area.
  int32_t windowLeft = 0;
  int32_t windowTop = 0;
};

struct TFitResult {
  int32_t zoom = 1;
  // Window size: frame extra + view size (smaller only where that exceeds the area) and the
  // top-left corner that keeps it inside the area (see PlaceInArea).
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  int32_t windowLeft = 0;
  int32_t windowTop = 0;
};

// Zoom 1 when W + extra < area width and H + extra < area height; else
// -(max((W + extra) div area width, (H + extra) div area height) + 1), clamped to -16.
int32_t FitZoom(const TFitInput& input);
TFitResult FitToWindow(const TFitInput& input);

}  // namespace pixtrel

#pragma once
// Where document windows go in the workspace: each new window (and each window the Cascade
// command lines up) a title bar's height further right and down than the one before, at its
// full size, moved back towards the top-left only as far as it takes to end inside the area.
#include <cstdint>

namespace pixtrel {

struct TWindowRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The window as wished, moved up and left as far as it takes to end inside the area (never
// beyond its top-left corner), and made smaller only where it is larger than the area.
TWindowRect PlaceInArea(TWindowRect wished, int32_t areaWidth, int32_t areaHeight);

// The offset (right and down alike) of window Index (0 first) of a cascade that steps Step
// pixels per window and starts again at the top-left once a window would start below the middle
// of the area.
int32_t CascadeOffset(int32_t index, int32_t step, int32_t areaHeight);

}  // namespace pixtrel

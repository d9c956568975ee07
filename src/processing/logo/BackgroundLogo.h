#pragma once
// The logo in the empty workspace: prepared so that its background melts into the workspace
// colour, with a soft grey glow above it, faded in from the workspace colour, and placed in the
// workspace's bottom-right corner.
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Logo (Bgrx32) prepared for a workspace of colour Workspace:
// 1. every pure grey pixel is inverted;
// 2. with K the bottom-left pixel's colour and d a pixel's city-block RGB distance to K: d = 0
//    gives Workspace, d < 1500 mixes the pixel (weight d / 1500) with Workspace, farther pixels
//    stay;
// 3. the logo grows upward by width + 16 rows: the top width x width square is a grey glow, at
//    (x, y) max(255 - 40 e^(sqrt(|x - c| / c) + sqrt(|y - c| / c)), red of Workspace) with
//    c = width div 2, the 16 rows between in the workspace colour.
// Other formats raise "Unsupported pixel format".
void PrepareLogo(TLinearBitmap& logo, TColor workspace);

// Frame Step (0 ... 255) of the fade-in: Prepared mixed towards Workspace with weight Step / 255
// for the logo (0: all workspace colour, 255: the logo).
TLinearBitmap FadeFrame(const TLinearBitmap& prepared, TColor workspace, int32_t step);

inline constexpr int32_t kFadeSteps = 256;
inline constexpr int32_t kFadeIntervalMs = 20;

struct TLogoPlace {
  int32_t x = 0, y = 0;
};

// Where a Width x Height logo goes in a workspace whose area ends at Right, Bottom: 18 pixels
// from the right and 16 from the bottom, or at 16 on an axis where the workspace is too small
// for that.
TLogoPlace LogoPlace(int32_t right, int32_t bottom, int32_t width, int32_t height);

}  // namespace pixtrel

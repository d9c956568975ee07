#pragma once
// Renders what a document view shows into its back buffer: a Bgr24 bitmap of the client size
// whose rows are 4-byte aligned, so that the window can wrap it as an image without a copy.
// Magnified views replicate pixels, 1:1 copies, reduced views sample the top-left pixel of each
// k x k block (fast zoom) or average the block, plainly or in linear light. View pixels right
// of and below the image get a fine pattern. Rows are rendered in parallel.
#include <cstdint>

#include "app/view/ViewGeometry.h"

namespace pixtrel {

class TLinearBitmap;
class TLinearLightTable;

struct TRenderSettings {
  // Reduced views show the top-left pixel of each block instead of its average.
  bool fastZoom = false;
  // Averages in linear light through this table; nullptr (gamma 1) averages the bytes.
  const TLinearLightTable* linearLight = nullptr;
};

// The colour of the out-of-image pattern at a view pixel (x, y counted from the view's origin,
// scroll included), as Bgr24 bytes: black, blue 128 where both coordinates are odd.
inline constexpr uint8_t kPatternBlue = 128;

// Gives BackBuffer the client size of View as a Bgr24 image with 4-byte aligned rows.
void PrepareBackBuffer(TLinearBitmap& backBuffer, const TViewGeometry& view);

// Renders Image (Indexed8 through its palette, or Bgr24; any other format or an empty image
// shows only the pattern) as View shows it into BackBuffer, preparing it first.
void RenderView(const TLinearBitmap& image, const TViewGeometry& view, const TRenderSettings& settings,
                TLinearBitmap& backBuffer);

}  // namespace pixtrel

/*
 * Blends an operation's result with the earlier image through a feathered copy of the selection
 * mask, so the caller's mask is left untouched.
 */
#include "app/operations/handlers/SelectionLimiting.h"

#include <algorithm>

#include "image/LinearBitmap.h"
#include "processing/selection/BlendThroughMask.h"
#include "processing/selection/FeatherMask.h"

namespace pixtrel {

namespace {

bool SamePalette(const TLinearBitmap& a, const TLinearBitmap& b) {
  return std::equal(a.Palette(), a.Palette() + kPaletteEntryCount, b.Palette());
}

}  // namespace

void LimitToSelection(const TLinearBitmap& before, TLinearBitmap& image, const TLinearBitmap& mask, int32_t feather) {
  feather = std::clamp(feather, 0, 254);
  TLinearBitmap featheredMask(mask);
  FeatherMask(featheredMask, feather);
  image.ConvertTo(before.PixelFormat());
  // Indices of two different palettes cannot be blended as numbers, so both images go through
  // Bgr24; in this branch the image stays Bgr24 afterwards.
  if (before.PixelFormat() == TPixelFormat::Indexed8 && !SamePalette(before, image)) {
    TLinearBitmap beforeColor(before);
    beforeColor.ConvertTo(TPixelFormat::Bgr24);
    image.ConvertTo(TPixelFormat::Bgr24);
    // The threshold is feather + 1, for example 1 for an unfeathered mask.
    BlendThroughMask(beforeColor, image, featheredMask, feather + 1, image);
    return;
  }
  BlendThroughMask(before, image, featheredMask, feather + 1, image);
}

}  // namespace pixtrel

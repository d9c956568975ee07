#pragma once
// Growing a region of similar colour from a seed: the selection wand and the fill tool.
#include <cstdint>

#include "processing/painting/PenSetup.h"

namespace pixtrel {

// Marks in Mask (Indexed8 of the image's size) the region of Image around Seed whose pixels,
// with the whole brush footprint around each, stay within ToleranceSq (squared RGB distance)
// of the region's running mean. The footprint around the seed is taken unconditionally and
// widens the tolerance to its own spread. Pixels already marked with anything but 0 are not
// taken. Marks are 255; with Dilate and a brush larger than one pixel the region is then
// widened by the footprint. Image is read in 24 bits (a converted copy for 8-bit images).
void GrowRegion(const TPenSetup& pen, const TLinearBitmap& image, TLinearBitmap& mask, bool dilate, int64_t toleranceSq,
                TPaintPoint seed);

// The wand at Point: the left button adds the region grown there to Mask, the right button
// removes it. Nothing when Point is already selected with a one-pixel brush.
void WandSelect(const TPenSetup& pen, const TLinearBitmap& image, TLinearBitmap& mask, TPaintButton button,
                TPaintPoint point);

// Paints the region grown from Seed with Color, widened by the feather, with the footprint
// (blended when feathered). An 8-bit image is filled in 24 bits and comes back as grey, or
// mapped to its palette.
void FloodFill(const TPenSetup& pen, TLinearBitmap& image, TPaintPoint seed, TColor color, int64_t toleranceSq);

// A click of the fill tool that would change nothing: a one-pixel brush on a pixel that already
// has the button's colour.
bool FillChangesNothing(const TPenSetup& pen, const TLinearBitmap& image, TPaintPoint at, TPaintButton button);

}  // namespace pixtrel

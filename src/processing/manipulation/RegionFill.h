#pragma once
// Region fill: paints a connected region with one colour, learning the region's colour and spread
// from a rectangle inside it and growing beyond the rectangle while colours stay within that
// spread of the region's running mean.
#include <cstdint>

#include "image/Color.h"
#include "image/PixelRect.h"

namespace pixtrel {

class TLinearBitmap;

// Fills from the top-left pixel of rect (clipped to the image; an empty rectangle changes
// nothing) with color. Pixels inside rect are always taken and widen maxDistance (a squared
// colour distance) to the largest distance to the running mean among them; pixels outside are
// taken while their squared distance to the running mean stays within maxDistance. Spans grow
// right, then left, and every pixel of a span then tries the pixel above and below it, depth
// first. mask, when given, is an Indexed8 map of the image's size that receives 1 inside rect and
// 255 on every filled pixel (pixels already 255 are never filled); without one a private map is
// used. An Indexed8 image is filled in 24 bits and comes back as grey.
void RegionFill(TLinearBitmap& bitmap, TPixelRect rect, int64_t maxDistance, TLinearBitmap* mask, TColor color);

}  // namespace pixtrel

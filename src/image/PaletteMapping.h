#pragma once
// Mapping images to a 256-entry palette by nearest colour (squared RGB distance, the first
// nearest entry), and collecting the most frequent colours of an image as a palette.
#include <array>
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Bitmap becomes Indexed8 with Palette (nullptr: no palette given).
// - Gray16 and Bgrx32 go through Bgr24 first.
// - Bgr24: each pixel takes its nearest entry. Without a palette the palette is the first up
//   to 256 distinct colours in raster order, the remaining entries black.
// - Indexed8: each old entry is mapped to its nearest new entry and the pixels follow; no
//   palette or an equal one changes nothing.
// Other formats raise ELinearBitmap "Unsupported pixel format".
void MapToPalette(TLinearBitmap& bitmap, const TPaletteEntry* palette);

// Palette = the up to 256 most frequent colours among the first MaxColors distinct colours of
// a Bgr24 image (colours met after that are left out; the listed ones are counted over the
// whole image), by decreasing count, equal counts in order of first appearance; entries past
// the distinct count are zero.
// Returns the number of distinct colours listed. Other formats raise ELinearBitmap
// "Unsupported pixel format".
int32_t CollectPalette(const TLinearBitmap& bitmap, TPalette& palette, int32_t maxColors);

}  // namespace pixtrel

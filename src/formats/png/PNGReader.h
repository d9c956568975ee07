#pragma once
// The PNG (and first-MNG-image) reader behind TPNGLoader::LoadFromStream.
#include "formats/png/PNGLoader.h"

namespace pixtrel::png {

// Reads the file at the stream's position into bitmap; what the file holds besides the
// pixels (alpha, transparency, gamma, palettes) goes into found (the extras only with
// keepExtras). On failure bitmap is released, or, with keepPartial, keeps the rows of a plain
// PNG decoded before the error (the rest cleared).
void ReadPNG(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoadFindings& found, bool keepExtras,
             bool keepPartial = false);

}  // namespace pixtrel::png

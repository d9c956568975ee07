#pragma once
// The PNG (and first-MNG-image) reader behind TPNGLoader::LoadFromStream.
#include "formats/png/PNGLoader.h"

namespace pixtrel::png {

// Reads the file at the stream's position into Bitmap; what the file holds besides the
// pixels (alpha, transparency, gamma, palettes) goes into Found (the extras only with
// KeepExtras). On failure Bitmap is released, or, with KeepPartial, keeps the rows of a plain
// PNG decoded before the error (the rest cleared).
void ReadPNG(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoadFindings& found, bool keepExtras,
             bool keepPartial = false);

}  // namespace pixtrel::png

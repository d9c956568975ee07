#pragma once
// The PNG (and first-MNG-image) reader behind TPNGLoader::LoadFromStream.
#include "formats/png/PNGLoader.h"

namespace pixtrel::png {

// Reads the file at the stream's position into Bitmap; what the file holds besides the
// pixels (alpha, transparency, gamma, palettes) goes into Found (the extras only with
// KeepExtras).
void ReadPNG(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoadFindings& found, bool keepExtras);

}  // namespace pixtrel::png

#pragma once
// The PNG (and first-MNG-image) reader behind TPNGLoader::LoadFromStream.
#include "formats/PNGLoader.h"

namespace pixtrel::png {

// Reads the file at the stream's position into Bitmap; what the file holds besides the
// pixels (alpha, transparency, gamma, palettes) goes into Loader's fields.
void ReadPNG(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoader& loader);

}  // namespace pixtrel::png

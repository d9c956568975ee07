#pragma once
// Writing a bitmap as a single-image GIF through giflib.
#include <cstdint>

#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;
class TSeekableStream;

// The colour table size a palette image is written with: the index of the highest of the
// entries 1 ... 255 that is not black, plus one (2 when all are black), rounded up to 2, 16 or
// 256 entries.
int32_t GIFColorTableSize(const TPaletteEntry* palette);

// Writes Bitmap as a GIF87a file with one image. Indexed8 keeps its indexes with a table of
// GIFColourTableSize entries (pixels of higher, black, entries take the nearest colour of the
// table); every other format is reduced to an optimised 256-colour palette with
// Floyd-Steinberg diffusion (Gray16 and Bgrx32 through Bgr24). Raises ELinearBitmap "Invalid bitmap
// size" for an empty image or one wider or taller than 65535 pixels.
void SaveGIF(TSeekableStream& stream, const TLinearBitmap& bitmap);

}  // namespace pixtrel

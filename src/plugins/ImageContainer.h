#pragma once
// Moving images between the image model and TImageContainer, the record plug-in libraries
// exchange pixels in (include/pixtrel/plugin.h). A container from a library is outside input:
// its sizes are checked before anything is allocated or read.
#include <cstdint>

#include "image/LinearBitmap.h"
#include "pixtrel/plugin.h"

namespace pixtrel {

// Fills bitmap from a container a library filled, by its PixelFormat code:
//  - low 4 bits 1: Indexed8 (Gray16 for 33), palette from Palette or the grey ramp;
//  - 3: Bgr24; 4: Bgrx32 converted to Bgr24;
//  - high 4 bits 1 (planar, 16 + planes): Bgr24 cleared to 0 with the first three planes
//    interleaved;
//  - low 4 bits 0: ELinearBitmap "Unsupported bitmap format"; other codes "Unsupported pixel
//    format".
// A null Pixels, a size below 1, rows shorter than the pixels they hold, or an image beyond the
// load limits is refused ("Error in bitmap data", "Invalid bitmap size", "Out of memory") before
// bitmap changes. Rows are read with the container's BytesPerLine. Returns the number of bytes or
// planes of a pixel (the low 4 bits), which the caller compares with the 3 it can show.
int32_t ContainerToBitmap(const TImageContainer& container, TLinearBitmap& bitmap);

// A container that points at bitmap's own pixels and palette (the bitmap keeps them): code 1 for
// Indexed8, 3 for Bgr24; other formats raise ELinearBitmap "Unsupported pixel format". Options
// is null.
TImageContainer BitmapToContainer(TLinearBitmap& bitmap);

}  // namespace pixtrel

#pragma once
// Tiling an image side by side and one above the other.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Dest becomes CountX x CountY copies of Source (CountX W x CountY H, Source's format and
// palette). Dest may be Source. The size is checked in 64 bits before anything is allocated:
// a count below 1 or a side beyond 32-bit raises ELinearBitmap "Invalid bitmap size", more
// pixel bytes than the image model holds "Out of memory"; Dest is unchanged then.
void RepeatImage(const TLinearBitmap& source, TLinearBitmap& dest, int32_t countX, int32_t countY);

}  // namespace pixtrel

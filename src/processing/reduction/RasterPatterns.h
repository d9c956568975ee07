#pragma once
// One-bit-per-plane raster effects and the 2 x 2 checker pattern.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Every byte becomes 255 when it is at least a uniform random integer in 0 ... 255 (the
// program-wide generator), else 0. Indexed8, Bgr24 and Bgrx32; others raise ELinearBitmap
// "Unsupported pixel format".
void RandomRaster(TLinearBitmap& bitmap);

// For each channel and each BlockSize x BlockSize block (clipped at the right and bottom, o
// pixels): n = round(sum / (BlockSize² x o)) of the block's BlockSize² cells are set to 255 and
// the others to 0. The cells are drawn by the program's generator restarted at seed 0 for every
// block, skipping cells already set, and written in row order (a clipped block takes the first
// o cells). Blocks of equal brightness therefore get the same pattern. Formats as RandomRaster;
// BlockSize below 1 raises "Invalid block size".
void PatternRaster(TLinearBitmap& bitmap, int32_t blockSize);

// Every pixel whose x and y differ in parity becomes 255 (Indexed8) or blue 255, green 0,
// red 255 (Bgr24, Bgrx32 keeping its fourth byte). Other formats raise ELinearBitmap
// "Unsupported pixel format".
void CheckerPattern(TLinearBitmap& bitmap);

}  // namespace pixtrel

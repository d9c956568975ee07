#pragma once
// Reading a linear bitmap's rows as numbers for the maps: Indexed8 gives the index byte (the
// palette is not consulted), Gray16 the 16-bit value, Bgr24 (2 red + 3 green + blue) / 6.
// Rows are read through the bitmap's own stride, so padded rows are never taken as pixels.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// True for the formats that give samples (Indexed8, Gray16, Bgr24).
bool HasSamples(const TLinearBitmap& bitmap) noexcept;
// Raises ELinearBitmap "Unsupported pixel format" unless HasSamples.
void CheckSampleFormat(const TLinearBitmap& bitmap);
// The Width samples of row Y into Dest.
void ReadSampleRow(const TLinearBitmap& bitmap, int32_t y, double* dest);

}  // namespace pixtrel

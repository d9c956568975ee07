#pragma once
// Removes the comb of an interlaced frame by rebuilding one field from the other.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Rows odd, odd + 2, ... are rebuilt from their neighbours of the other field: row 0 becomes a
// copy of row 1, the last row a copy of the row above, any other row the rounded mean
// m = (above + below + 1) shr 1, byte by byte; with threshold > 0 a byte takes m only where
// |m - v| >= threshold. A one-row image is left unchanged. Indexed8 and Bgr24 only.
void Deinterlace(TLinearBitmap& bitmap, bool odd, int32_t threshold);

}  // namespace pixtrel

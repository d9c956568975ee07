#pragma once
// The row order of an interlaced GIF image: four passes, every 8th row from row 0, every 8th
// from row 4, every 4th from row 2 and every 2nd from row 1.
#include <cstdint>

namespace pixtrel::gif {

// The image row that the FileRow-th row stored in an interlaced image of Height rows belongs
// to (0 <= FileRow < Height).
int32_t InterlacedRow(int32_t fileRow, int32_t height);

}  // namespace pixtrel::gif

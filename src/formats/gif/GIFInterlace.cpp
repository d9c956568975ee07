/*
 * Maps a stored row of an interlaced GIF to its image row by walking the four passes in order and
 * subtracting the row count of each.
 */
#include "formats/gif/GIFInterlace.h"

namespace pixtrel::gif {

namespace {

struct TInterlacePass {
  int32_t first;
  int32_t step;
};

constexpr TInterlacePass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

int32_t RowsInPass(const TInterlacePass& pass, int32_t height) {
  // For Height 10 the passes hold 2, 1, 2 and 5 rows, so file row 3 becomes row 2.
  return height > pass.first ? (height - pass.first + pass.step - 1) / pass.step : 0;
}

}  // namespace

int32_t InterlacedRow(int32_t fileRow, int32_t height) {
  for (const TInterlacePass& pass : kPasses) {
    const int32_t rows = RowsInPass(pass, height);
    if (fileRow < rows) return pass.first + fileRow * pass.step;
    fileRow -= rows;
  }
  return height - 1;  // not reached for FileRow < Height
}

}  // namespace pixtrel::gif

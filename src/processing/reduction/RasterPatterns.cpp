/*
 * Turns each byte channel of an image into 0 or 255. RandomRaster does it with a random threshold
 * per byte. PatternRaster uses blocks whose number of set cells follows the block's brightness.
 * CheckerPattern draws a blue-and-red checker. All three accept only Indexed8, Bgr24 and Bgrx32.
 */
#include "processing/reduction/RasterPatterns.h"

#include <algorithm>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "expr/ProgramRandom.h"
#include "processing/manipulation/SeededRandom.h"

namespace pixtrel {

namespace {

void RequireByteFormat(const TLinearBitmap& bitmap) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
}

// Bgrx32 counts as three channels, so PatternRaster leaves its fourth byte alone.
int32_t ColorChannels(const TLinearBitmap& bitmap) { return bitmap.PixelFormat() == TPixelFormat::Indexed8 ? 1 : 3; }

// The on/off cells of one block with SetCount of CellCount cells on.
void DrawPattern(std::vector<uint8_t>& cells, int32_t setCount) {
  // Cleared first because the same vector is reused for every block.
  std::fill(cells.begin(), cells.end(), 0);
  // A fresh generator at seed 0 on each call, so the same SetCount always yields the same cells.
  TSeededRandom random(0);
  const int32_t cellCount = static_cast<int32_t>(cells.size());
  // Draws until SetCount distinct cells are on, redrawing whenever it hits a cell that is already
  // on. SetCount must not exceed the cell count, or this never ends.
  for (int32_t placed = 0; placed < setCount;) {
    uint8_t& cell = cells[random.Below(static_cast<uint32_t>(cellCount))];
    if (cell != 0) continue;
    cell = 255;
    ++placed;
  }
}

void PatternBlock(TLinearBitmap& bitmap, int32_t channel, int32_t left, int32_t top, int32_t blockSize,
                  std::vector<uint8_t>& cells) {
  // Right and Bottom are exclusive and clipped, so edge blocks cover fewer pixels than there are
  // cells.
  const int32_t right = std::min(left + blockSize, bitmap.Width());
  const int32_t bottom = std::min(top + blockSize, bitmap.Height());
  const int32_t pixelSize = bitmap.PixelSize();
  int64_t sum = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) sum += bitmap.Row(y)[x * pixelSize + channel];
  const int64_t pixels = static_cast<int64_t>(right - left) * (bottom - top);
  // Example: BlockSize 16 over 256 pixels of 255 gives 65280 / 65536, about 0.996, so one cell is
  // set.
  const double setCount = RoundHalfEven(static_cast<double>(sum) / (static_cast<double>(cells.size()) * pixels));
  DrawPattern(cells, static_cast<int32_t>(setCount));
  size_t cell = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) bitmap.Row(y)[x * pixelSize + channel] = cells[cell++];
}

}  // namespace

void RandomRaster(TLinearBitmap& bitmap) {
  RequireByteFormat(bitmap);
  // Width times PixelSize covers every byte of each pixel, including the fourth byte of Bgrx32.
  const int32_t rowBytes = bitmap.Width() * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < rowBytes; ++i) {
      // The random value is scaled and truncated to a threshold; a threshold of 0 makes the byte
      // 255 whatever it was.
      const auto threshold = static_cast<int32_t>(ProgramRandom() * 256);
      row[i] = row[i] >= threshold ? 255 : 0;
    }
  }
}

void PatternRaster(TLinearBitmap& bitmap, int32_t blockSize) {
  RequireByteFormat(bitmap);
  if (blockSize < 1 || blockSize > 256) throw Exception("Invalid block size");
  std::vector<uint8_t> cells(static_cast<size_t>(blockSize) * blockSize);
  // Channels form the outer loop: every block of each plane is patterned separately, using the
  // shared cells buffer.
  for (int32_t channel = 0; channel < ColorChannels(bitmap); ++channel)
    for (int32_t top = 0; top < bitmap.Height(); top += blockSize)
      for (int32_t left = 0; left < bitmap.Width(); left += blockSize)
        PatternBlock(bitmap, channel, left, top, blockSize, cells);
}

void CheckerPattern(TLinearBitmap& bitmap) {
  RequireByteFormat(bitmap);
  const int32_t pixelSize = bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    // Row 0 starts at column 1 and row 1 at column 0, so only pixels with x + y odd are set; the
    // others keep their values.
    for (int32_t x = (y + 1) & 1; x < bitmap.Width(); x += 2) {
      uint8_t* pixel = row + static_cast<ptrdiff_t>(x) * pixelSize;
      if (pixelSize == 1) {
        *pixel = 255;
      } else {
        // Bytes 0 to 2 are blue, green and red; the fourth byte is not written.
        pixel[0] = 255;
        pixel[1] = 0;
        pixel[2] = 255;
      }
    }
  }
}

}  // namespace pixtrel

#include "image/QuarterTurns.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"

namespace pixtrel {

namespace {

// Images smaller than this are turned on the calling thread: starting threads costs more.
constexpr int64_t kParallelBytes = 1 << 20;
// Quarter turns read the source column-wise; square tiles of this many pixels keep the rows a
// tile touches in the cache while it is written.
constexpr int32_t kTile = 64;

// One pixel of Size bytes, moved as a whole.
template <int Size>
struct TPixel {
  uint8_t bytes[Size];
};

bool RunsInParallel(const TLinearBitmap& bitmap) {
  return static_cast<int64_t>(bitmap.Height()) * bitmap.BytesPerLine() > kParallelBytes;
}

// Body(i) for i = First..Last, split over the cores when the image is large.
template <typename Body>
void ForRange(bool parallel, int32_t first, int32_t last, Body body) {
  if (parallel && last > first) {
    ParallelFor(first, last, body);
    return;
  }
  for (int32_t i = first; i <= last; ++i) body(i);
}

// Calls Function with a TPixel type of the bitmap's pixel size.
template <typename Function>
void WithPixelType(const TLinearBitmap& bitmap, Function function) {
  switch (bitmap.PixelSize()) {
    case 1: function(TPixel<1>{}); break;
    case 2: function(TPixel<2>{}); break;
    case 3: function(TPixel<3>{}); break;
    case 4: function(TPixel<4>{}); break;
    default: RaiseUnsupportedPixelFormat();
  }
}

// Swaps two byte ranges through a small buffer: three memcpy calls run near memory speed,
// where a byte-wise swap does not.
void SwapBytes(uint8_t* a, uint8_t* b, int32_t count) {
  constexpr int32_t kChunk = 4096;
  uint8_t buffer[kChunk];
  for (int32_t done = 0; done < count; done += kChunk) {
    const size_t n = static_cast<size_t>(std::min(kChunk, count - done));
    std::memcpy(buffer, a + done, n);
    std::memcpy(a + done, b + done, n);
    std::memcpy(b + done, buffer, n);
  }
}

template <typename Pixel>
void ReverseRow(uint8_t* row, int32_t width) {
  Pixel* pixels = reinterpret_cast<Pixel*>(row);
  std::reverse(pixels, pixels + width);
}

// Swaps row Top with row Bottom read backwards (Top != Bottom).
template <typename Pixel>
void SwapRowsReversed(uint8_t* top, uint8_t* bottom, int32_t width) {
  Pixel* a = reinterpret_cast<Pixel*>(top);
  Pixel* b = reinterpret_cast<Pixel*>(bottom) + width - 1;
  for (int32_t x = 0; x < width; ++x, ++a, --b) std::swap(*a, *b);
}

// Writes the destination rows of one band of tiles. Destination (dx, dy) comes from source
// column Column(dy), row Row(dx); the source is read one tile at a time.
template <typename Pixel, bool Left>
void TurnBand(const std::vector<const uint8_t*>& source, int32_t sourceWidth, TLinearBitmap& dest, int32_t band) {
  const int32_t sourceHeight = static_cast<int32_t>(source.size());
  const int32_t firstRow = band * kTile;
  const int32_t lastRow = std::min(firstRow + kTile, dest.Height()) - 1;
  for (int32_t tileX = 0; tileX < dest.Width(); tileX += kTile) {
    const int32_t endX = std::min(tileX + kTile, dest.Width());
    for (int32_t dy = firstRow; dy <= lastRow; ++dy) {
      Pixel* out = reinterpret_cast<Pixel*>(dest.Row(dy));
      const int32_t column = Left ? sourceWidth - 1 - dy : dy;
      for (int32_t dx = tileX; dx < endX; ++dx) {
        const int32_t row = Left ? dx : sourceHeight - 1 - dx;
        out[dx] = reinterpret_cast<const Pixel*>(source[static_cast<size_t>(row)])[column];
      }
    }
  }
}

template <bool Left>
void QuarterTurn(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  TLinearBitmap turned(bitmap.Height(), bitmap.Width(), bitmap.PixelFormat());
  if (bitmap.Palette()) std::copy_n(bitmap.Palette(), kPaletteEntryCount, turned.Palette());
  const std::vector<const uint8_t*> source = RowPointers(bitmap);
  const int32_t bands = (turned.Height() + kTile - 1) / kTile;
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, bands - 1,
             [&](int32_t band) { TurnBand<Pixel, Left>(source, bitmap.Width(), turned, band); });
  });
  bitmap.MoveFrom(turned);
}

}  // namespace

void MirrorBitmap(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, bitmap.Height() - 1,
             [&](int32_t y) { ReverseRow<Pixel>(bitmap.Row(y), bitmap.Width()); });
  });
}

void FlipBitmap(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int32_t rowBytes = bitmap.Width() * bitmap.PixelSize();
  const int32_t height = bitmap.Height();
  ForRange(RunsInParallel(bitmap), 0, height / 2 - 1,
           [&](int32_t y) { SwapBytes(bitmap.Row(y), bitmap.Row(height - 1 - y), rowBytes); });
}

void Rotate180(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int32_t height = bitmap.Height();
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, height / 2 - 1,
             [&](int32_t y) { SwapRowsReversed<Pixel>(bitmap.Row(y), bitmap.Row(height - 1 - y), bitmap.Width()); });
    if (height % 2 == 1) ReverseRow<Pixel>(bitmap.Row(height / 2), bitmap.Width());
  });
}

void RotateLeft90(TLinearBitmap& bitmap) { QuarterTurn<true>(bitmap); }

void RotateRight90(TLinearBitmap& bitmap) { QuarterTurn<false>(bitmap); }

}  // namespace pixtrel

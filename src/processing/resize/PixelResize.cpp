/*
 * Resizes by nearest neighbour, copying whole pixels in any format. The source byte offset of each
 * destination column is computed once, and each destination row then picks its source row and
 * gathers pixels from those offsets.
 */
#include "processing/resize/PixelResize.h"

#include <cstring>
#include <vector>

#include "image/RowPointers.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

int32_t NearestIndex(int32_t index, int32_t sourceLength, int32_t destLength) {
  // The product is formed in 64 bits so that large sizes do not overflow. Because index is below
  // destLength, the result stays below sourceLength: x = 5, W = 4 and W' = 10 give 20 / 10 = 2.
  return static_cast<int32_t>(static_cast<int64_t>(index) * sourceLength / destLength);
}

void PixelResizeInto(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, TLinearBitmap& dest) {
  AllocateLike(source, dest, newWidth, newHeight);
  const int32_t pixelSize = source.PixelSize();
  std::vector<int32_t> offsets(static_cast<size_t>(newWidth));
  for (int32_t x = 0; x < newWidth; ++x)
    offsets[static_cast<size_t>(x)] = NearestIndex(x, source.Width(), newWidth) * pixelSize;
  const std::vector<const uint8_t*> rows = RowPointers(source);
  ForEachDestRow(
      dest, 0, newHeight - 1,
      [&](int32_t y) {
        const uint8_t* in = rows[static_cast<size_t>(NearestIndex(y, source.Height(), newHeight))];
        uint8_t* out = dest.Row(y);
        if (pixelSize == 1) {
          for (int32_t x = 0; x < newWidth; ++x) out[x] = in[offsets[static_cast<size_t>(x)]];
        } else {
          for (int32_t x = 0; x < newWidth; ++x, out += pixelSize)
            std::memcpy(out, in + offsets[static_cast<size_t>(x)], static_cast<size_t>(pixelSize));
        }
      },
      16);
}

}  // namespace

void PixelResize(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, TLinearBitmap& dest) {
  // An empty source also empties Dest instead of reaching AllocateLike.
  if (newWidth < 1 || newHeight < 1 || !source.HasImage())
    dest.Release();
  else
    PixelResizeInto(source, newWidth, newHeight, dest);
}

void PixelResizeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight) {
  TLinearBitmap resized;
  PixelResize(bitmap, newWidth, newHeight, resized);
  bitmap.MoveFrom(resized);
}

}  // namespace pixtrel

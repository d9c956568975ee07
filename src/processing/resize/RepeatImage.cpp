/*
 * Tiles Source CountX times across and CountY times down into a fresh bitmap. Each destination row
 * copies source row y mod H CountX times, and the result is then moved into Dest.
 */
#include "processing/resize/RepeatImage.h"

#include <cstring>
#include <limits>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

void RepeatImage(const TLinearBitmap& source, TLinearBitmap& dest, int32_t countX, int32_t countY) {
  if (!source.HasImage()) RaiseInvalidBitmapSize();
  // The sides are multiplied in 64 bits, so they can be checked against the 32-bit limit before
  // anything is allocated.
  const int64_t width = static_cast<int64_t>(source.Width()) * countX;
  const int64_t height = static_cast<int64_t>(source.Height()) * countY;
  constexpr int64_t kLargestSide = std::numeric_limits<int32_t>::max();
  if (countX < 1 || countY < 1 || width > kLargestSide || height > kLargestSide) RaiseInvalidBitmapSize();
  if (width * source.PixelSize() * height > kMaxBitmapBytes) RaiseOutOfMemory();

  // Building into a separate bitmap lets Dest be Source, because Source stays readable until
  // MoveFrom.
  TLinearBitmap tiled;
  AllocateLike(source, tiled, static_cast<int32_t>(width), static_cast<int32_t>(height));
  const size_t tileRow = static_cast<size_t>(source.Width()) * static_cast<size_t>(source.PixelSize());
  ParallelFor(
      0, static_cast<int32_t>(height) - 1,
      [&](int32_t y) {
        const uint8_t* in = source.Row(y % source.Height());
        uint8_t* out = tiled.Row(y);
        for (int32_t i = 0; i < countX; ++i, out += tileRow) std::memcpy(out, in, tileRow);
      },
      16);
  dest.MoveFrom(tiled);
}

}  // namespace pixtrel

/*
 * Holds helpers shared by the resize routines: format checks, allocation that carries a palette
 * over, and a row loop that runs serially for file-backed bitmaps and in parallel otherwise.
 */
#include "processing/resize/ResizeTarget.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/FileMappedBitmap.h"

namespace pixtrel {

bool IsGrayOrColor(const TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return false;
  if (bitmap.PixelFormat() == TPixelFormat::Bgr24) return true;
  return bitmap.PixelFormat() == TPixelFormat::Indexed8 && bitmap.IsGrayScale();
}

void RequireGrayOrColor(const TLinearBitmap& bitmap) {
  if (!IsGrayOrColor(bitmap)) RaiseUnsupportedPixelFormat();
}

void AllocateLike(const TLinearBitmap& source, TLinearBitmap& dest, int32_t width, int32_t height) {
  dest.Allocate(width, height, source.PixelFormat());
  // The palette is copied only when both bitmaps have one, kPaletteEntryCount entries in all.
  if (source.Palette() && dest.Palette())
    std::copy(source.Palette(), source.Palette() + kPaletteEntryCount, dest.Palette());
}

void ForEachDestRow(const TLinearBitmap& dest, int32_t first, int32_t last, const std::function<void(int32_t)>& body,
                    int32_t minBlockSize) {
  const auto* mapped = dynamic_cast<const TFileMappedBitmap*>(&dest);
  if (mapped && mapped->IsFileBacked()) {
    // File-backed bitmaps are processed in ascending order on the calling thread.
    for (int32_t y = first; y <= last; ++y) body(y);
    return;
  }
  ParallelFor(first, last, body, minBlockSize);
}

}  // namespace pixtrel

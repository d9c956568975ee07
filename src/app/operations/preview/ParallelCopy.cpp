#include "app/operations/preview/ParallelCopy.h"

#include <algorithm>
#include <cstring>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr int32_t kBandRows = 64;  // rows a worker copies at a time

}  // namespace

void CopyBitmapInParallel(const TLinearBitmap& source, TLinearBitmap& copy) {
  if (&source == &copy) return;
  if (!source.HasImage()) {
    copy.Release();
    return;
  }
  copy.Release();  // a fresh buffer: Allocate would keep one of the same size, palette and all
  copy.Allocate(source.Width(), source.Height(), source.PixelFormat());
  if (source.Palette() != nullptr) std::copy_n(source.Palette(), 256, copy.Palette());
  // Only the pixels of a row are copied: the source's stride may be wider than the copy's.
  const size_t rowBytes = static_cast<size_t>(source.Width()) * source.PixelSize();
  const int32_t bands = (source.Height() + kBandRows - 1) / kBandRows;
  ParallelFor(0, bands - 1, [&](int32_t band) {
    const int32_t last = std::min(source.Height(), (band + 1) * kBandRows);
    for (int32_t y = band * kBandRows; y < last; ++y) std::memcpy(copy.Row(y), source.Row(y), rowBytes);
  });
}

}  // namespace pixtrel

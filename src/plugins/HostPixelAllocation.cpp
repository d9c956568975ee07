/*
 * Lets a library decode straight into a host bitmap. The library calls Allocate with the host
 * pointer from the allocator. Allocate forwards to AllocateFor, which checks the format, size and
 * pixel limit, allocates the bitmap, writes its stride and its pixel and palette addresses into
 * the container, and records that container. After the load, Take accepts the filled container
 * only if it matches that record, then moves the bitmap out. Only one allocation is possible
 * between two Takes.
 */
#include "plugins/HostPixelAllocation.h"

#include "base/Exceptions.h"
#include "image/LoadLimits.h"

namespace pixtrel {

namespace {

bool FormatOf(int32_t code, TPixelFormat& format) {
  switch (code) {
    // Only these three interleaved codes are accepted; every other code is refused with 0.
    case PIXTREL_PIXELS_INDEXED8: format = TPixelFormat::Indexed8; return true;
    case PIXTREL_PIXELS_GRAY16: format = TPixelFormat::Gray16; return true;
    case PIXTREL_PIXELS_BGR24: format = TPixelFormat::Bgr24; return true;
    default: return false;
  }
}

}  // namespace

int32_t THostPixelAllocation::Allocate(void* host, TImageContainer* image) {
  if (host == nullptr || image == nullptr) return 0;
  try {
    // The exceptions caught here include a failed pixel-limit check or allocation.
    return static_cast<THostPixelAllocation*>(host)->AllocateFor(*image) ? 1 : 0;
  } catch (...) {
    // No exception crosses into the library: a refused image is its answer.
    return 0;
  }
}

bool THostPixelAllocation::AllocateFor(TImageContainer& image) {
  TPixelFormat format = TPixelFormat::NoFormat;
  // allocated_ refuses a second request before Take, which would replace the bitmap the library
  // was already given.
  if (allocated_ || !FormatOf(image.PixelFormat, format) || image.Width < 1 || image.Height < 1) return false;
  // The 64-bit product keeps the limit check from overflowing before anything is allocated.
  CheckPixelLimit(int64_t{image.Width} * image.Height);
  bitmap_.Allocate(image.Width, image.Height, format);
  image.BytesPerLine = bitmap_.BytesPerLine();
  image.Pixels = bitmap_.Pixels();
  image.Palette = reinterpret_cast<uint8_t*>(bitmap_.Palette());  // the grey ramp of a new Indexed8 bitmap
  given_ = image;
  allocated_ = true;
  return true;
}

TLinearBitmap THostPixelAllocation::Take(const TImageContainer& filled) {
  // Every field the host set must come back unchanged. A library that never called the allocator
  // leaves allocated_ false and fails here.
  const bool unchanged = allocated_ && filled.Width == given_.Width && filled.Height == given_.Height &&
                         filled.PixelFormat == given_.PixelFormat && filled.BytesPerLine == given_.BytesPerLine &&
                         filled.Pixels == given_.Pixels && filled.Palette == given_.Palette;
  if (!unchanged) RaiseErrorInBitmapData();
  // Reset so the same object could serve another allocation.
  allocated_ = false;
  return std::move(bitmap_);
}

}  // namespace pixtrel

// Feeds arbitrary blocks to the DIB reader. A block is either refused with the image
// model's exception or gives an image; an image must survive an export and re-import
// unchanged, and the lossless conversions (to 24 bits, to 32 and back) must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

using namespace pixtrel;

// Images of up to 64 kilopixels: run-length data may legally describe millions of pixels in a few
// bytes, and decoding them only slows the search; the reader refuses larger ones at the header.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLoadLimits({int64_t{1} << 16, kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLinearBitmap bitmap;
  try {
    LoadFromDIB(bitmap, data, size);
  } catch (const ELinearBitmap&) {
    return 0;
  }
  if (!bitmap.HasImage()) std::abort();
  const std::vector<uint8_t> dib = MakeDIB(bitmap);
  TLinearBitmap again;
  LoadFromDIB(again, dib.data(), dib.size());
  if (again.PixelFormat() != bitmap.PixelFormat() || again.Size() != bitmap.Size() ||
      std::memcmp(again.Pixels(), bitmap.Pixels(), static_cast<size_t>(bitmap.Size())) != 0) {
    std::abort();
  }
  TLinearBitmap bgr24(bitmap);
  bgr24.ConvertTo(TPixelFormat::Bgr24);
  TLinearBitmap roundTrip(bitmap);
  roundTrip.ConvertTo(TPixelFormat::Bgrx32);
  roundTrip.ConvertTo(TPixelFormat::Bgr24);
  if (roundTrip.Size() != bgr24.Size() ||
      std::memcmp(roundTrip.Pixels(), bgr24.Pixels(), static_cast<size_t>(bgr24.Size())) != 0) {
    std::abort();
  }
  return 0;
}

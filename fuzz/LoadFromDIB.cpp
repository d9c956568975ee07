// Feeds arbitrary blocks to the DIB reader. A block is either refused with the image
// model's exception or gives an image; an image must survive an export and re-import
// unchanged, and the lossless conversions (to 24 bits, to 32 and back) must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "image/LinearBitmap.h"

using namespace pixtrel;

// Blocks that declare more pixels than this are skipped: run-length data may legally describe
// millions of pixels in a few bytes, and decoding them only slows the search. The size limits
// themselves are covered by the unit tests.
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 16;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 12) {
    const int64_t pixels = int64_t{ReadLE32Signed(data + 4)} * ReadLE32Signed(data + 8);
    if (pixels > kMaxFuzzPixels || pixels < -kMaxFuzzPixels) return 0;
  }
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
  TLinearBitmap round_trip(bitmap);
  round_trip.ConvertTo(TPixelFormat::Bgrx32);
  round_trip.ConvertTo(TPixelFormat::Bgr24);
  if (round_trip.Size() != bgr24.Size() ||
      std::memcmp(round_trip.Pixels(), bgr24.Pixels(), static_cast<size_t>(bgr24.Size())) != 0) {
    std::abort();
  }
  return 0;
}

// Feeds arbitrary blocks to the DIB reader. A block is either refused with the image
// model's exception or gives an image; an image must survive an export and re-import
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/Exceptions.h"
#include "image/LinearBitmap.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLinearBitmap bitmap;
  try {
    bitmap.LoadFromDIB(data, size);
  } catch (const ELinearBitmap&) {
    return 0;
  }
  if (!bitmap.HasImage()) std::abort();
  const std::vector<uint8_t> dib = bitmap.MakeDIB();
  TLinearBitmap again;
  again.LoadFromDIB(dib.data(), dib.size());
  if (again.PixelFormat() != bitmap.PixelFormat() || again.Size() != bitmap.Size() ||
      std::memcmp(again.Pixels(), bitmap.Pixels(), static_cast<size_t>(bitmap.Size())) != 0) {
    std::abort();
  }
  return 0;
}

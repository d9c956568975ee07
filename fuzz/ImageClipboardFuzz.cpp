// Feeds arbitrary blocks to the clipboard image reader. The first byte chooses the MIME type
// (even: PNG, odd: BMP); the rest is the payload. A block is either refused with the image
// model's exception or gives an Indexed8 or Bgr24 image that survives being offered again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/document/ImageClipboard.h"
#include "base/Exceptions.h"
#include "image/LoadLimits.h"
#include "image/LoaderRegistry.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BitmapLoaders();
  SetLoadLimits({int64_t{1} << 16, kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* mimeType = data[0] % 2 == 0 ? kPngMimeType : kBmpMimeType;
  TLinearBitmap image;
  try {
    image = DecodeClipboardImage(mimeType, data + 1, size - 1);
  } catch (const Exception&) {
    return 0;
  }
  if (!image.HasImage() ||
      (image.PixelFormat() != TPixelFormat::Indexed8 && image.PixelFormat() != TPixelFormat::Bgr24))
    std::abort();
  const std::vector<uint8_t> offered = EncodeClipboardImage(image, mimeType);
  const TLinearBitmap again = DecodeClipboardImage(mimeType, offered.data(), offered.size());
  if (again.Width() != image.Width() || again.Height() != image.Height() || again.PixelFormat() != image.PixelFormat())
    std::abort();
  const size_t line = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.PixelSize());
  for (int32_t y = 0; y < image.Height(); ++y)
    if (std::memcmp(again.Row(y), image.Row(y), line) != 0) std::abort();
  return 0;
}

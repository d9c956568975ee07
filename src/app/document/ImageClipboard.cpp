#include "app/document/ImageClipboard.h"

#include <climits>

#include "base/Exceptions.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

namespace pixtrel {

void RaiseUnsupportedClipboardFormat() { throw Exception("Unsupported clipboard format"); }

namespace {

// The registry's extension for a clipboard image type.
const char* ExtensionOf(std::string_view mimeType) {
  if (mimeType == kPngMimeType) return "PNG";
  if (mimeType == kBmpMimeType) return "BMP";
  RaiseUnsupportedClipboardFormat();
}

}  // namespace

std::vector<uint8_t> EncodeClipboardImage(const TLinearBitmap& image, std::string_view mimeType) {
  TMemStream stream;
  BitmapLoaders();  // connects the bitmap's stream functions to the registry
  image.SaveToStream(stream, ExtensionOf(mimeType));
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

TLinearBitmap DecodeClipboardImage(std::string_view mimeType, const uint8_t* data, size_t length) {
  const char* ext = ExtensionOf(mimeType);
  if (data == nullptr || length == 0 || length > static_cast<size_t>(INT32_MAX)) RaiseUnsupportedClipboardFormat();
  TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(length));
  TLinearBitmap image;
  BitmapLoaders();
  image.LoadFromStream(stream, ext);
  // Alpha and deep grey are not what a document shows: as a colour image.
  if (image.PixelFormat() != TPixelFormat::Indexed8 && image.PixelFormat() != TPixelFormat::Bgr24)
    image.ConvertTo(TPixelFormat::Bgr24);
  return image;
}

}  // namespace pixtrel

#pragma once
// Images on the clipboard: offered as PNG and as a BMP file, read back from whichever of the
// two a paste finds first (PNG preferred). Clipboard data come from other programs: they go
// through the bounded file readers, and the size of the payload is checked before that.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel {

inline constexpr const char* kPngMimeType = "image/png";
inline constexpr const char* kBmpMimeType = "image/bmp";
// Exception "Unsupported clipboard format": a payload no clipboard reader takes.
[[noreturn]] void RaiseUnsupportedClipboardFormat();

// The image formats a paste takes, in order of preference.
inline constexpr const char* kClipboardImageMimeTypes[] = {kPngMimeType, kBmpMimeType};

// The image (Indexed8 or Bgr24) encoded as the file format of MimeType.
std::vector<uint8_t> EncodeClipboardImage(const TLinearBitmap& image, std::string_view mimeType);

// Reads a payload of MimeType into an Indexed8 or Bgr24 image. Another MIME type, an empty
// payload or one above 2 GiB raise Exception "Unsupported clipboard format"; malformed data
// raise the reader's error.
TLinearBitmap DecodeClipboardImage(std::string_view mimeType, const uint8_t* data, size_t length);

}  // namespace pixtrel

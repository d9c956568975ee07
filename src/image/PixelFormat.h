#pragma once
// Pixel formats of the linear bitmap. The codes are fixed: they travel with images between
// modules and match the UI library's format numbering.
#include <cstdint>

namespace pixtrel {

enum class TPixelFormat : uint8_t {
  Indexed8 = 3,  // one byte: index into the 256-entry palette
  Gray16 = 5,    // unsigned 16-bit grey, little-endian; the high byte is the 8-bit grey
  Bgr24 = 6,     // blue, green, red
  Bgrx32 = 7,    // blue, green, red and a byte the image model does not interpret
  NoFormat = 8,  // no pixel data: the format of an empty bitmap
};

// Bytes per pixel of a format; 0 for NoFormat and for codes that are not a format.
constexpr int32_t PixelSizeOf(TPixelFormat format) noexcept {
  switch (format) {
    case TPixelFormat::Indexed8: return 1;
    case TPixelFormat::Gray16: return 2;
    case TPixelFormat::Bgr24: return 3;
    case TPixelFormat::Bgrx32: return 4;
    default: return 0;
  }
}

// True for the four formats that hold pixels.
constexpr bool IsImageFormat(TPixelFormat format) noexcept { return PixelSizeOf(format) != 0; }

}  // namespace pixtrel

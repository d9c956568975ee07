#pragma once
// Packed device-independent bitmaps: an information header (40 bytes, or a larger version
// with the colour masks inside), an optional colour table of four-byte entries (blue,
// green, red, 0) and the rows, each padded to a multiple of 4 bytes, bottom-up for a
// positive height and top-down for a negative one. It is the layout of the clipboard's
// bitmap format and of a BMP file after its 14-byte file header.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

constexpr uint32_t DibInfoHeaderSize = 40;

// Indexed8 -> 8-bit DIB with a 256-entry table; Bgr24 -> 24-bit DIB; rows bottom-up.
// Any other format (or an empty bitmap) gives an empty vector.
std::vector<uint8_t> EncodePackedDIB(const TLinearBitmap& bitmap);

// Decodes a packed DIB of Length bytes into Result. Uncompressed 1, 4, 8, 16, 24 and 32 bits
// per pixel and 16/32-bit bit fields are read; 8 bits give Indexed8 (table entries beyond
// the table are black), all others Bgr24. Raises ELinearBitmap: "Unsupported pixel format"
// for an unknown header version, bit count or compression (run-length data included);
// "Invalid bitmap size" for a bad width or height or a block shorter than the header,
// colour table and rows it declares.
void DecodePackedDIB(const uint8_t* data, size_t length, TLinearBitmap& result);

}  // namespace pixtrel

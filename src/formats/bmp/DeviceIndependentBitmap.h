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

constexpr uint32_t kDibInfoHeaderSize = 40;

// Indexed8 -> 8-bit DIB with a 256-entry table; Bgr24 -> 24-bit DIB; rows bottom-up.
// Any other format (or an empty bitmap) gives an empty vector.
std::vector<uint8_t> EncodePackedDIB(const TLinearBitmap& bitmap);

// Decodes a packed DIB of Length bytes into Result. Uncompressed 1, 4, 8, 16, 24 and 32 bits
// per pixel, 16/32-bit bit fields (after a 40-byte header or inside a larger one) and RLE8 /
// RLE4 run-length data are read; 8 bits give Indexed8 (table entries beyond the table are
// black), all others Bgr24. Raises ELinearBitmap: "Unsupported pixel format" for an unknown
// header version, bit count or compression; "Invalid bitmap size" for a bad width or height
// (INT_MIN included), a block shorter than the header and rows it declares, or run-length codes
// that end early or would describe an implausibly large image; "The bitmap data end inside
// their colour table" for a block cut short there; "Out of memory" above the image model's
// size limit.
void DecodePackedDIB(const uint8_t* data, size_t length, TLinearBitmap& result);

// The clipboard's bitmap format: MakeDIB encodes as EncodePackedDIB; LoadFromDIB decodes aside
// and replaces Bitmap only on success, so bad data leaves it as it was.
std::vector<uint8_t> MakeDIB(const TLinearBitmap& bitmap);
void LoadFromDIB(TLinearBitmap& bitmap, const void* dib, size_t length);

}  // namespace pixtrel

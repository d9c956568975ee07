/*
 * Decodes the 40-byte information header's fields at their fixed little-endian offsets and checks
 * them in a fixed order: size, then depth, then compression. It returns the first fault found.
 * IsKnownDepth and CompressionFitsDepth supply the last two checks, and other readers can call
 * them directly.
 */
#include "formats/bmp/BMPInfoHeader.h"

#include <climits>

#include "base/ByteOrder.h"

namespace pixtrel::bmp {

bool IsKnownDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
  }
}

bool CompressionFitsDepth(uint32_t compression, int bitsPerPixel) {
  switch (compression) {
    case kUncompressed: return true;
    case kRle8: return bitsPerPixel == 8;
    case kRle4: return bitsPerPixel == 4;
    case kBitFields: return bitsPerPixel == 16 || bitsPerPixel == 32;
    default: return false;
  }
}

THeaderFault ReadInfoHeader(const uint8_t* header, TInfoHeader& info) {
  // Offsets count from the header's size field at 0.
  info.width = ReadLE32Signed(header + 4);
  const int32_t height = ReadLE32Signed(header + 8);
  info.planes = ReadLE16(header + 12);
  info.bitsPerPixel = ReadLE16(header + 14);
  info.compression = ReadLE32(header + 16);
  info.colorsUsed = ReadLE32(header + 32);
  // INT_MIN has no positive counterpart: refuse it with the other impossible sizes.
  if (info.width < 1 || height == 0 || height == INT_MIN) return THeaderFault::Size;
  // A negative height marks top-down rows: -200 gives height 200 with topDown set.
  info.topDown = height < 0;
  info.height = height < 0 ? -height : height;
  if (!IsKnownDepth(info.bitsPerPixel)) return THeaderFault::Depth;
  if (!CompressionFitsDepth(info.compression, info.bitsPerPixel)) return THeaderFault::Compression;
  return THeaderFault::None;
}

}  // namespace pixtrel::bmp

#pragma once
// The headers of a BMP file: the 14-byte file header followed by the 12-byte core header or
// an information header of 40 bytes or more (later versions are read through their first 40
// bytes), or the 10-byte header of the early headerless variant. Reading checks everything a
// decoder relies on, so that the pixel decoding never needs to.
#include <cstdint>

#include "formats/bmp/BMPInfoHeader.h"
#include "formats/bmp/BMPPixels.h"
#include "image/Color.h"

namespace pixtrel {
class TSeekableStream;
}

namespace pixtrel::bmp {

struct TBMPInfo {
  int32_t width = 0;
  int32_t height = 0;    // number of rows, always positive
  bool topDown = false;  // first stored row is the top row
  int bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
  uint32_t compression = kUncompressed;
  int64_t pixelOffset = 0;                          // from the start of the BMP data
  int64_t rowSize = 0;                              // bytes per stored row of uncompressed data
  TBitFields bitFields = TBitFields::Default555();  // 16- and 32-bit pixels
  TPalette palette{};                               // the colour table, entries after it black
  bool IsIndexed() const { return bitsPerPixel <= 8; }
};

// Reads the headers and the colour table from Stream's current position (the start of the BMP
// data; all offsets are relative to it). Raises EUnsupportedFileFormat "Unsupported file format" for
// anything it cannot decode: a wrong signature, a header size other than 12 or 40..1024, planes
// other than 1, an unknown bit depth or compression, a zero or INT_MIN height, a width below 1,
// rows too large for any stream, or data that end inside the headers.
TBMPInfo ReadBMPHeader(TSeekableStream& stream, int64_t start);

// The largest information header accepted; the newest version has 124 bytes.
constexpr uint32_t kMaxHeaderSize = 1024;

}  // namespace pixtrel::bmp

/*
 * Reads and checks the BMP headers and colour table into a TBMPInfo. ReadBMPHeader chooses the
 * variant from the first two bytes: two zero bytes mean the early headerless variant. "BM" means
 * the file header followed by a 12-byte core header or an information header checked by
 * ReadInfoHeader. Every header read goes through ReadHeaderBytes, so data ending inside the
 * headers raise the unsupported-format error rather than a read error. Row sizes are computed once
 * here, so the pixel decoders can rely on them.
 */
#include "formats/bmp/BMPHeader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "image/BitmapLoader.h"
#include "streams/Streams.h"

namespace pixtrel::bmp {

namespace {

void Require(bool condition) {
  if (!condition) RaiseUnsupportedFileFormat();
}

// Reads Count header bytes at Offset; data that end before them make the file unsupported.
void ReadHeaderBytes(TSeekableStream& stream, int64_t offset, uint8_t* buffer, int32_t count) {
  // The whole range is checked against the stream size before seeking, so a short file is refused
  // without a partial read.
  Require(offset >= 0 && offset + count <= stream.Size());
  stream.Seek(static_cast<int32_t>(offset));
  TExactTransferOff lenient(stream);
  Require(stream.Read(buffer, count) == count);
}

// Row size of uncompressed data: whole 32-bit words. Rows that no stream could hold are refused.
int64_t PaddedRowSize(int64_t width, int bits) {
  // Width 3 at 24 bits: 72 + 31 = 103, divided by 32 gives 3 words, which is 12 bytes. Width 5 at
  // 1 bit gives 4 bytes.
  const int64_t size = (bits * width + 31) / 32 * 4;
  Require(size <= INT32_MAX);
  return size;
}

void ReadColorTable(TSeekableStream& stream, int64_t offset, int32_t count, int entrySize, TBMPInfo& info) {
  // Room for 256 entries of up to 4 bytes; ReadBMPHeader passes at most 256 entries.
  uint8_t table[256 * 4];
  ReadHeaderBytes(stream, offset, table, count * entrySize);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = table + i * entrySize;
    info.palette[static_cast<size_t>(i)] = {entry[0], entry[1], entry[2]};
  }
}

// The early variant: type 0, width, height, bytes per row (16 bits each), planes and bits per
// pixel (8 bits each); rows follow at offset 10, no colour table.
TBMPInfo ReadEarlyHeader(TSeekableStream& stream, int64_t start) {
  uint8_t header[10];
  ReadHeaderBytes(stream, start, header, sizeof header);
  TBMPInfo info;
  info.width = ReadLE16(header + 2);
  info.height = ReadLE16(header + 4);
  const int32_t bytesPerRow = ReadLE16(header + 6);
  info.bitsPerPixel = header[9];
  Require(header[8] == 1 && info.width >= 1 && info.height >= 1);
  Require(info.bitsPerPixel == 1 || info.bitsPerPixel == 4 || info.bitsPerPixel == 8);
  // The declared row must hold every pixel: width 100 at 4 bits needs at least 50 bytes.
  Require(int64_t{bytesPerRow} * 8 >= int64_t{info.width} * info.bitsPerPixel);
  // Rounded up to whole 32-bit words: 50 bytes becomes 52.
  info.rowSize = (bytesPerRow + 3) & ~3;
  info.pixelOffset = 10;
  // Black and white, the standard 16 colours (8-bit files: followed by black).
  static constexpr uint8_t kStandard16[16][3] = {
      // red, green, blue
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  if (info.bitsPerPixel == 1) {
    // Entry 0 stays black from the zero-initialised palette.
    info.palette[1] = {0xFF, 0xFF, 0xFF};
  } else {
    for (int i = 0; i < 16; ++i)
      info.palette[static_cast<size_t>(i)] = {kStandard16[i][2], kStandard16[i][1], kStandard16[i][0]};
  }
  return info;
}

}  // namespace

TBMPInfo ReadBMPHeader(TSeekableStream& stream, int64_t start) {
  uint8_t signature[2];
  ReadHeaderBytes(stream, start, signature, 2);
  if (signature[0] == 0 && signature[1] == 0) {
    TBMPInfo info = ReadEarlyHeader(stream, start);
    // Takes the larger of the declared row and the computed padded row; PaddedRowSize also applies
    // the INT32_MAX refusal here.
    info.rowSize = std::max(info.rowSize, PaddedRowSize(info.width, info.bitsPerPixel));
    return info;
  }
  Require(signature[0] == 'B' && signature[1] == 'M');

  uint8_t header[14 + 40];
  // The 14-byte file header and the 4-byte size field of the header that follows it.
  ReadHeaderBytes(stream, start, header, 18);
  const uint32_t headerSize = ReadLE32(header + 14);
  Require(headerSize == 12 || (headerSize >= 40 && headerSize <= kMaxHeaderSize));
  const bool core = headerSize == 12;
  // The rest of a core header (8 bytes), or the rest of the first 40 bytes of an information
  // header (36). Longer headers are read only through those 40 bytes.
  ReadHeaderBytes(stream, start + 18, header + 18, core ? 8 : 36);

  TBMPInfo info;
  // Like every offset here, it is relative to Start.
  info.pixelOffset = ReadLE32(header + 10);
  uint32_t colorsUsed = 0;
  if (core) {
    info.width = ReadLE16(header + 18);
    info.height = ReadLE16(header + 20);
    info.bitsPerPixel = ReadLE16(header + 24);
    Require(ReadLE16(header + 22) == 1 && IsKnownDepth(info.bitsPerPixel) && info.width >= 1 && info.height >= 1);
  } else {
    TInfoHeader fields;
    Require(ReadInfoHeader(header + 14, fields) == THeaderFault::None && fields.planes == 1);
    info.width = fields.width;
    info.height = fields.height;
    info.topDown = fields.topDown;
    info.bitsPerPixel = fields.bitsPerPixel;
    info.compression = fields.compression;
    colorsUsed = fields.colorsUsed;
  }
  info.rowSize = PaddedRowSize(info.width, info.bitsPerPixel);

  // The colour table follows the header at its declared size: a 124-byte header puts it at Start +
  // 138.
  int64_t tableOffset = start + 14 + headerSize;
  // 32-bit files without masks use the 8-8-8 layout; 16-bit files keep the 5-5-5 default from
  // TBMPInfo.
  if (info.bitsPerPixel == 32) info.bitFields = TBitFields::Default888();
  if (info.compression == kBitFields) {
    // The three masks follow the 40-byte header; later headers hold them at the same place.
    uint8_t masks[12];
    ReadHeaderBytes(stream, start + 14 + 40, masks, sizeof masks);
    info.bitFields = TBitFields::FromMasks(ReadLE32(masks), ReadLE32(masks + 4), ReadLE32(masks + 8));
    // Only a 40-byte header leaves the masks outside itself, so only then does the table start
    // after them.
    if (headerSize == 40) tableOffset += 12;
  }
  if (info.IsIndexed()) {
    // A count of 0 means the full table, such as 16 entries at 4 bits; larger counts are capped,
    // so 300 reads 256.
    const uint32_t count = colorsUsed == 0 ? 1u << info.bitsPerPixel : std::min(colorsUsed, 256u);
    ReadColorTable(stream, tableOffset, static_cast<int32_t>(count), core ? 3 : 4, info);
  }
  return info;
}

}  // namespace pixtrel::bmp

/*
 * Loads and saves BMP files. Loading reads the headers, seeks to the pixels and checks the input
 * before allocating. Uncompressed data must fully fit in the stream; run-length data must pass the
 * load limits for the declared size. Rows are then decoded into the bitmap, with file rows mapped
 * to image rows by the top-down flag, and any failure releases the bitmap before rethrowing.
 * Saving derives one TWriteLayout from the pixel format, writes the headers and colour table, then
 * writes the rows bottom-up in blocks.
 */
#include "formats/bmp/BMPLoader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "formats/bmp/BMPHeader.h"
#include "formats/bmp/BMPPixels.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

using bmp::TBMPInfo;

void SeekToPixels(TSeekableStream& stream, int64_t start, const TBMPInfo& info) {
  const int64_t offset = start + info.pixelOffset;
  // A pixel offset past the end counts as truncated data, reported like short pixel rows.
  if (offset > stream.Size()) RaiseReadLessThanExpected();
  stream.Seek(static_cast<int32_t>(offset));
}

void RequireStreamHolds(TSeekableStream& stream, int64_t bytes) {
  if (bytes > stream.Available()) RaiseReadLessThanExpected();
}

// Bottom-up files store the last image row first: with height 10, file row 0 is image row 9.
int32_t ImageRow(const TBMPInfo& info, int32_t fileRow) { return info.topDown ? fileRow : info.height - 1 - fileRow; }

void ReadUncompressed(TSeekableStream& stream, const TBMPInfo& info, TLinearBitmap& bitmap) {
  const int32_t width = info.width;
  std::vector<uint8_t> row(static_cast<size_t>(info.rowSize));
  // 24-bit rows are read straight into the bitmap because their bytes already match the Bgr24
  // layout.
  const int64_t pixelBytes = int64_t{width} * 3;  // 24-bit rows only; fits: rowSize does
  for (int32_t fileRow = 0; fileRow < info.height; ++fileRow) {
    uint8_t* dest = bitmap.Row(ImageRow(info, fileRow));
    if (info.bitsPerPixel == 24) {  // straight into the image, then past the padding
      ReadExact(stream, dest, pixelBytes);
      // Skips the padding: width 5 gives 15 pixel bytes in a 16-byte row, so 1 byte is skipped.
      ReadExact(stream, row.data(), info.rowSize - pixelBytes);
      continue;
    }
    ReadExact(stream, row.data(), info.rowSize);
    switch (info.bitsPerPixel) {
      case 16: bmp::Convert16BitRow(row.data(), info.bitFields, width, dest); break;
      case 32: bmp::Convert32BitRow(row.data(), info.bitFields, width, dest); break;
      // 1-, 4- and 8-bit rows become one palette index per byte.
      default: bmp::UnpackIndexRow(row.data(), info.bitsPerPixel, width, dest); break;
    }
  }
}

// RLE data can describe a huge image in a few bytes (runs of 255 pixels, deltas, an early
// end of bitmap): the load limits refuse such a header before anything is allocated.
void RefuseRunLengthBomb(TSeekableStream& stream, const TBMPInfo& info) {
  if (!DeclaredPixelsFit(int64_t{info.width} * info.height, stream.Available())) RaiseUnsupportedFileFormat();
}

void ReadRunLength(TSeekableStream& stream, const TBMPInfo& info, TLinearBitmap& bitmap) {
  // Reads everything that remains; the decoder itself decides where the codes end.
  const int32_t available = stream.Available();
  std::vector<uint8_t> data(static_cast<size_t>(available));
  stream.Read(data.data(), available);
  bitmap.Fill(0);  // pixels that no code sets are index 0
  const bool complete = bmp::DecodeRunLength(data, info.bitsPerPixel, info.width, info.height,
                                             [&](int32_t fileRow) { return bitmap.Row(ImageRow(info, fileRow)); });
  // Data that run out before the last row or an end-of-bitmap code are treated as truncated.
  if (!complete) RaiseReadLessThanExpected();
}

void ReadImage(TSeekableStream& stream, TLinearBitmap& bitmap) {
  const int64_t start = stream.Position();
  const TBMPInfo info = bmp::ReadBMPHeader(stream, start);
  SeekToPixels(stream, start, info);
  const bool runLength = info.compression == bmp::kRle8 || info.compression == bmp::kRle4;
  if (runLength)
    RefuseRunLengthBomb(stream, info);
  else
    RequireStreamHolds(stream, info.rowSize * info.height);
  CheckPixelLimit(int64_t{info.width} * info.height);
  bitmap.Allocate(info.width, info.height, info.IsIndexed() ? TPixelFormat::Indexed8 : TPixelFormat::Bgr24);
  // The palette is copied whole, including the black entries past the file's table.
  if (info.IsIndexed()) std::memcpy(bitmap.Palette(), info.palette.data(), sizeof(TPalette));
  if (runLength)
    ReadRunLength(stream, info, bitmap);
  else
    ReadUncompressed(stream, info, bitmap);
}

// --- Writing -------------------------------------------------------------------------------

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

struct TWriteLayout {
  int bitsPerPixel;    // 8, 24 or 32
  int64_t pixelBytes;  // meaningful bytes per row
  int64_t rowSize;     // padded to 4
  uint32_t tableSize;  // 1024 for 8 bits, else 0
};

TWriteLayout LayoutFor(const TLinearBitmap& bitmap) {
  TWriteLayout layout{};
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8:
    // Gray16 is written as 8-bit: its high bytes over a grey table.
    case TPixelFormat::Gray16: layout.bitsPerPixel = 8; break;
    case TPixelFormat::Bgr24: layout.bitsPerPixel = 24; break;
    case TPixelFormat::Bgrx32: layout.bitsPerPixel = 32; break;
    default: RaiseInvalidBitmapSize();  // an empty bitmap has nothing to store
  }
  layout.pixelBytes = int64_t{bitmap.Width()} * (layout.bitsPerPixel / 8);
  // Width 5 at 24 bits: 15 meaningful bytes padded to 16.
  layout.rowSize = (layout.pixelBytes + 3) & ~int64_t{3};
  layout.tableSize = layout.bitsPerPixel == 8 ? 1024 : 0;
  return layout;
}

std::vector<uint8_t> Headers(const TLinearBitmap& bitmap, const TWriteLayout& layout) {
  // Pixels start after the 14-byte file header, the 40-byte information header and any table: 1078
  // bytes for 8-bit files and 54 otherwise.
  const uint32_t offset = 14 + 40 + layout.tableSize;
  const int64_t imageSize = layout.rowSize * bitmap.Height();
  std::vector<uint8_t> out(offset, 0);
  uint8_t* h = out.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<uint32_t>(offset + imageSize));
  Put32(h + 10, offset);
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(bitmap.Width()));
  // A positive height declares bottom-up rows, which is the order WriteRows uses.
  Put32(h + 22, static_cast<uint32_t>(bitmap.Height()));
  Put16(h + 26, 1);
  Put16(h + 28, static_cast<uint32_t>(layout.bitsPerPixel));
  Put32(h + 34, static_cast<uint32_t>(imageSize));
  if (layout.tableSize != 0) {
    // The colours-used and important-colours fields, both set to the full 256 entries.
    Put32(h + 46, 256);
    Put32(h + 50, 256);
    const TPaletteEntry* palette =
        bitmap.PixelFormat() == TPixelFormat::Indexed8 ? bitmap.Palette() : kGrayPalette.data();
    for (int i = 0; i < 256; ++i) {
      uint8_t* entry = h + 54 + i * 4;
      // Stored as blue, green, red; the fourth byte stays zero from the vector's initialisation.
      entry[0] = palette[i].Blue;
      entry[1] = palette[i].Green;
      entry[2] = palette[i].Red;
    }
  }
  return out;
}

// Rows bottom-up, padded with zeros, gathered into blocks of about 1 MiB per write.
void WriteRows(TSeekableStream& stream, const TLinearBitmap& bitmap, const TWriteLayout& layout) {
  // A 4000-byte row gives 262 rows per block; a row larger than 1 MiB still gets one row per
  // block.
  const int32_t rowsPerBlock = static_cast<int32_t>(std::max<int64_t>(1, (1 << 20) / layout.rowSize));
  // The block is zeroed once and padding bytes are never overwritten, so padding stays zero in
  // every block.
  std::vector<uint8_t> block(static_cast<size_t>(layout.rowSize * rowsPerBlock), 0);
  const bool highBytes = bitmap.PixelFormat() == TPixelFormat::Gray16;
  int32_t filled = 0;
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    uint8_t* out = block.data() + filled * layout.rowSize;
    const uint8_t* row = bitmap.Row(y);
    if (highBytes) {
      // Takes the second byte of each two-byte sample as its high byte.
      for (int32_t x = 0; x < bitmap.Width(); ++x) out[x] = row[2 * x + 1];
    } else {
      std::memcpy(out, row, static_cast<size_t>(layout.pixelBytes));
    }
    // Flushes when the block is full or when the top row, the last one written, is done.
    if (++filled == rowsPerBlock || y == 0) {
      stream.Write(block.data(), static_cast<int32_t>(filled * layout.rowSize));
      filled = 0;
    }
  }
}

}  // namespace

TLoadFindings TBMPLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions&) {
  try {
    ReadImage(stream, bitmap);
  } catch (...) {
    // A partly loaded bitmap is released so that the caller never gets half an image.
    bitmap.Release();
    throw;
  }
  return {};
}

void TBMPLoader::SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap& bitmap,
                              const TSaveOptions&) {
  const TWriteLayout layout = LayoutFor(bitmap);
  const std::vector<uint8_t> headers = Headers(bitmap, layout);
  stream.Write(headers.data(), static_cast<int32_t>(headers.size()));
  WriteRows(stream, bitmap, layout);
}

TBMPLoader& BMPLoader() {
  static TBMPLoader loader;
  return loader;
}

}  // namespace pixtrel

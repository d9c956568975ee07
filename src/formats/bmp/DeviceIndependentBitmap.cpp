#include "formats/bmp/DeviceIndependentBitmap.h"

#include <climits>
#include <cstring>
#include <span>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/BMPInfoHeader.h"
#include "formats/bmp/BMPPixels.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "image/PixelConversion.h"

namespace pixtrel {

namespace {

constexpr int32_t kColorTableEntrySize = 4;

// Rows are padded to whole 32-bit words.
constexpr int64_t PaddedRowSize(int64_t width, int32_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// --- Export ----------------------------------------------------------------------------------

void WriteInfoHeader(uint8_t* h, const TLinearBitmap& bitmap, int32_t bits, uint32_t imageSize, uint32_t colors) {
  WriteLE32(h + 0, kDibInfoHeaderSize);
  WriteLE32(h + 4, static_cast<uint32_t>(bitmap.Width()));
  WriteLE32(h + 8, static_cast<uint32_t>(bitmap.Height()));  // positive: bottom-up
  WriteLE16(h + 12, 1);
  WriteLE16(h + 14, static_cast<uint16_t>(bits));
  WriteLE32(h + 16, bmp::kUncompressed);
  WriteLE32(h + 20, imageSize);
  WriteLE32(h + 32, colors);
  WriteLE32(h + 36, colors);
}

// --- Import ----------------------------------------------------------------------------------

struct TDibLayout {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  bool top_down = false;
  int32_t bits = 0;
  uint32_t compression = 0;
  int64_t color_count = 0;   // entries in the colour table
  int64_t table_offset = 0;  // from the start of the block
  int64_t pixel_offset = 0;
  int64_t row_size = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue, for 16 and 32 bits
};

bool IsRunLength(const TDibLayout& layout) {
  return (layout.compression == bmp::kRle8 && layout.bits == 8) ||
         (layout.compression == bmp::kRle4 && layout.bits == 4);
}

bool IsKnownHeaderSize(uint32_t size) {
  // 40: the information header; 52 and 56: with masks; 108 and 124: versions 4 and 5.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

void ReadMasks(TDibLayout& layout, const uint8_t* data, int64_t at, size_t length) {
  if (at + 12 > static_cast<int64_t>(length)) RaiseInvalidBitmapSize();
  for (int i = 0; i < 3; ++i) layout.masks[i] = ReadLE32(data + at + 4 * i);
}

TDibLayout ParseLayout(const uint8_t* data, size_t length) {
  if (data == nullptr || length < 4) RaiseInvalidBitmapSize();
  TDibLayout layout;
  const uint32_t headerSize = ReadLE32(data);
  if (!IsKnownHeaderSize(headerSize)) RaiseUnsupportedPixelFormat();
  if (length < headerSize) RaiseInvalidBitmapSize();

  bmp::TInfoHeader fields;
  switch (bmp::ReadInfoHeader(data, fields)) {
    case bmp::THeaderFault::None: break;
    case bmp::THeaderFault::Size: RaiseInvalidBitmapSize();
    case bmp::THeaderFault::Depth:
    case bmp::THeaderFault::Compression: RaiseUnsupportedPixelFormat();
  }
  layout.width = fields.width;
  layout.height = fields.height;
  layout.top_down = fields.topDown;
  layout.bits = fields.bitsPerPixel;
  layout.compression = fields.compression;
  const uint32_t colorsUsed = fields.colorsUsed;

  int64_t offset = headerSize;
  if (layout.compression == bmp::kBitFields && (layout.bits == 16 || layout.bits == 32)) {
    // Masks lie inside the larger headers and follow the 40-byte one.
    if (headerSize >= 52) {
      ReadMasks(layout, data, 40, length);
    } else {
      ReadMasks(layout, data, offset, length);
      offset += 12;
    }
  } else if (IsRunLength(layout)) {
    // Run-length rows run bottom-up by definition.
    if (layout.top_down) RaiseUnsupportedPixelFormat();
  } else if (layout.compression != bmp::kUncompressed) {
    // Other bit counts with bit fields, and embedded JPEG/PNG data, are not read here.
    RaiseUnsupportedPixelFormat();
  } else if (layout.bits == 16) {
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  }

  if (layout.bits <= 8) {
    const int64_t fullTable = int64_t{1} << layout.bits;
    layout.color_count = (colorsUsed == 0 || colorsUsed > 256) ? fullTable : colorsUsed;
  }
  layout.table_offset = offset;
  layout.pixel_offset = offset + layout.color_count * kColorTableEntrySize;
  layout.row_size = PaddedRowSize(layout.width, layout.bits);
  const int64_t available = static_cast<int64_t>(length) - layout.pixel_offset;
  // The block ends inside the colour table: the data are cut short, whatever the size says.
  if (available < 0) throw ELinearBitmap("The bitmap data end inside their colour table");
  if (IsRunLength(layout)) {
    // A few codes may describe a huge image: the load limits refuse it before allocating.
    if (!DeclaredPixelsFit(int64_t{layout.width} * layout.height, available)) RaiseInvalidBitmapSize();
  } else if (layout.row_size > available / layout.height) {
    // Every row must lie inside the block. Divided, not multiplied: a row of 2^33 bytes
    // times 2^31 rows would wrap even 64 bits.
    RaiseInvalidBitmapSize();
  }
  return layout;
}

TPalette ReadColorTable(const TDibLayout& layout, const uint8_t* data) {
  TPalette palette{};  // entries beyond the table stay black
  const int64_t count = layout.color_count < 256 ? layout.color_count : 256;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + layout.table_offset + i * kColorTableEntrySize;
    palette[i] = {entry[0], entry[1], entry[2]};
  }
  return palette;
}

// Reads one 16- or 32-bit DIB row of Width pixels into a Bgr24 row.
void DecodeDirectRow(const TDibLayout& layout, const uint8_t* in, uint8_t* out) {
  const bmp::TBitFields fields = layout.bits == 32 && layout.compression == bmp::kUncompressed
                                     ? bmp::TBitFields::Default888()
                                     : bmp::TBitFields::FromMasks(layout.masks[0], layout.masks[1], layout.masks[2]);
  if (layout.bits == 16)
    bmp::Convert16BitRow(in, fields, layout.width, out);
  else
    bmp::Convert32BitRow(in, fields, layout.width, out);
}

// Palette images: one index byte per pixel into an Indexed8 bitmap.
void DecodeIndexedRows(const TDibLayout& layout, const uint8_t* data, size_t length, TLinearBitmap& result) {
  const uint8_t* pixels = data + layout.pixel_offset;
  if (IsRunLength(layout)) {
    result.Fill(0);  // pixels that no code sets are index 0
    const std::span<const uint8_t> codes(pixels, length - static_cast<size_t>(layout.pixel_offset));
    // Run-length rows are stored bottom-up.
    const auto imageRow = [&](int32_t fileRow) { return result.Row(layout.height - 1 - fileRow); };
    const bool complete = bmp::DecodeRunLength(codes, layout.bits, layout.width, layout.height, imageRow);
    if (!complete) RaiseInvalidBitmapSize();
    return;
  }
  for (int32_t i = 0; i < layout.height; ++i) {
    bmp::UnpackIndexRow(pixels + i * layout.row_size, layout.bits, layout.width,
                        result.Row(layout.top_down ? i : layout.height - 1 - i));
  }
}

}  // namespace

std::vector<uint8_t> EncodePackedDIB(const TLinearBitmap& bitmap) {
  const bool indexed = bitmap.PixelFormat() == TPixelFormat::Indexed8;
  if (!bitmap.HasImage() || (!indexed && bitmap.PixelFormat() != TPixelFormat::Bgr24)) return {};
  const int32_t bits = indexed ? 8 : 24;
  const int64_t rowSize = PaddedRowSize(bitmap.Width(), bits);
  const int64_t imageSize = rowSize * bitmap.Height();
  const int64_t tableSize = indexed ? 256 * kColorTableEntrySize : 0;
  std::vector<uint8_t> dib(static_cast<size_t>(kDibInfoHeaderSize + tableSize + imageSize), 0);

  WriteInfoHeader(dib.data(), bitmap, bits, static_cast<uint32_t>(imageSize), indexed ? 256 : 0);
  uint8_t* table = dib.data() + kDibInfoHeaderSize;
  for (int i = 0; indexed && i < 256; ++i) {
    const TPaletteEntry& e = bitmap.Palette()[i];
    table[4 * i] = e.Blue, table[4 * i + 1] = e.Green, table[4 * i + 2] = e.Red;
  }
  uint8_t* rows = table + tableSize;
  const size_t pixelBytes = static_cast<size_t>(bitmap.Width()) * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(rows + (bitmap.Height() - 1 - y) * rowSize, bitmap.Row(y), pixelBytes);
  }
  return dib;
}

void DecodePackedDIB(const uint8_t* data, size_t length, TLinearBitmap& result) {
  const TDibLayout layout = ParseLayout(data, length);
  result.Release();
  const bool indexedResult = layout.bits == 8;
  CheckPixelLimit(int64_t{layout.width} * layout.height);
  // 1- and 4-bit images become 24-bit; refuse the size before decoding any index.
  if (!indexedResult && int64_t{layout.width} * layout.height * 3 > kMaxBitmapBytes) {
    RaiseOutOfMemory();
  }
  const TPalette palette = layout.bits <= 8 ? ReadColorTable(layout, data) : TPalette{};
  if (indexedResult || IsRunLength(layout)) {
    // Run-length codes jump between rows: decode the whole index image, then expand.
    result.Allocate(layout.width, layout.height, TPixelFormat::Indexed8, 0);
    std::memcpy(result.Palette(), palette.data(), sizeof palette);
    DecodeIndexedRows(layout, data, length, result);
    if (!indexedResult) result.ConvertTo(TPixelFormat::Bgr24);
    return;
  }
  result.Allocate(layout.width, layout.height, TPixelFormat::Bgr24, 0);
  std::vector<uint8_t> indices(layout.bits < 8 ? static_cast<size_t>(layout.width) : 0);
  for (int32_t i = 0; i < layout.height; ++i) {
    const uint8_t* in = data + layout.pixel_offset + i * layout.row_size;
    uint8_t* out = result.Row(layout.top_down ? i : layout.height - 1 - i);
    if (layout.bits < 8) {
      bmp::UnpackIndexRow(in, layout.bits, layout.width, indices.data());
      ConvertIndexed8ToBgr24(indices.data(), out, indices.size(), palette.data());
    } else if (layout.bits == 24) {
      std::memcpy(out, in, static_cast<size_t>(layout.width) * 3);
    } else {
      DecodeDirectRow(layout, in, out);
    }
  }
}

std::vector<uint8_t> MakeDIB(const TLinearBitmap& bitmap) { return EncodePackedDIB(bitmap); }

void LoadFromDIB(TLinearBitmap& bitmap, const void* dib, size_t length) {
  TLinearBitmap decoded;
  DecodePackedDIB(static_cast<const uint8_t*>(dib), length, decoded);
  bitmap.MoveFrom(decoded);
}

}  // namespace pixtrel

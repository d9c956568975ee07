/*
 * Converts between TLinearBitmap images and packed DIB byte blocks. For export, EncodePackedDIB
 * sizes one zero-filled vector for the header, an optional 256-entry colour table and the padded
 * rows. WriteInfoHeader fills the header, and the rows are then copied in reverse order. For
 * import, ParseLayout reads the header, works out the offsets of the table and the pixels and the
 * row stride, and checks that every declared row lies inside the block before anything is read.
 * DecodePackedDIB then reads the table, allocates the result and copies 8-bit rows unchanged;
 * DecodeRowToBgr24 expands every other depth, using TChannel for mask-described channels.
 */
#include "image/DeviceIndependentBitmap.h"

#include <bit>
#include <climits>
#include <cstring>

#include "image/ByteOrder.h"
#include "image/Exceptions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr int32_t kColorTableEntrySize = 4;

[[noreturn]] void RaiseUnsupported() { throw ELinearBitmap("Unsupported pixel format"); }
[[noreturn]] void RaiseInvalidSize() { throw ELinearBitmap("Invalid bitmap size"); }

// Rows are padded to whole 32-bit words.
constexpr int64_t PaddedRowSize(int64_t width, int32_t bitsPerPixel) {
  // Rounds the row's bit count up to whole 32-bit words, in bytes; for example, 5 pixels at 24
  // bits are 120 bits, and (120 + 31) / 32 * 4 = 16 bytes.
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// --- Export ----------------------------------------------------------------------------------

void WriteInfoHeader(uint8_t* h, const TLinearBitmap& bitmap, int32_t bits, uint32_t imageSize,
                     uint32_t colors) {
  // Bytes 24 to 31 are not written and stay zero, because EncodePackedDIB zero-fills the buffer.
  WriteLE32(h + 0, DibInfoHeaderSize);
  WriteLE32(h + 4, static_cast<uint32_t>(bitmap.Width()));
  WriteLE32(h + 8, static_cast<uint32_t>(bitmap.Height()));  // positive: bottom-up
  WriteLE16(h + 12, 1);
  WriteLE16(h + 14, static_cast<uint16_t>(bits));
  WriteLE32(h + 16, kCompressionNone);
  WriteLE32(h + 20, imageSize);
  // Both the used and the important colour counts get Colors: 256 for an indexed image, 0
  // otherwise.
  WriteLE32(h + 32, colors);
  WriteLE32(h + 36, colors);
}

// --- Import ----------------------------------------------------------------------------------

struct TDibLayout {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  // True when the header's height was negative, so the first row in the block is the top row.
  bool top_down = false;
  int32_t bits = 0;
  uint32_t compression = 0;
  // Stays 0 above 8 bits, so the pixels follow the header or the masks directly.
  int64_t color_count = 0;   // entries in the colour table
  int64_t table_offset = 0;  // from the start of the block
  int64_t pixel_offset = 0;
  int64_t row_size = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue, for 16 and 32 bits
};

bool IsKnownHeaderSize(uint32_t size) {
  // 40: the information header; 52 and 56: with masks; 108 and 124: versions 4 and 5.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Reads three little-endian 32-bit masks at At in the order red, green, blue, and raises "Invalid
// bitmap size" when the 12 bytes run past Length.
void ReadMasks(TDibLayout& layout, const uint8_t* data, int64_t at, size_t length) {
  if (at + 12 > static_cast<int64_t>(length)) RaiseInvalidSize();
  for (int i = 0; i < 3; ++i) layout.masks[i] = ReadLE32(data + at + 4 * i);
}

TDibLayout ParseLayout(const uint8_t* data, size_t length) {
  if (data == nullptr || length < 4) RaiseInvalidSize();
  TDibLayout layout;
  const uint32_t header_size = ReadLE32(data);
  if (!IsKnownHeaderSize(header_size)) RaiseUnsupported();
  if (length < header_size) RaiseInvalidSize();

  // Read as signed, so a negative width fails the check below instead of turning into a huge
  // value.
  layout.width = ReadLE32Signed(data + 4);
  const int32_t height = ReadLE32Signed(data + 8);
  layout.bits = ReadLE16(data + 14);
  layout.compression = ReadLE32(data + 16);
  const uint32_t colors_used = ReadLE32(data + 32);

  // INT_MIN has no positive counterpart: refuse it with the other impossible sizes.
  if (layout.width < 1 || height == 0 || height == INT_MIN) RaiseInvalidSize();
  layout.top_down = height < 0;
  // A height of -100 gives top_down true and 100 rows.
  layout.height = height < 0 ? -height : height;

  switch (layout.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: RaiseUnsupported();
  }
  int64_t offset = header_size;
  // Bit fields are accepted only at 16 or 32 bits; at any other depth they fall through to the
  // "Unsupported pixel format" branch.
  if (layout.compression == kCompressionBitFields && (layout.bits == 16 || layout.bits == 32)) {
    // Masks lie inside the larger headers and follow the 40-byte one.
    if (header_size >= 52) {
      // In headers of 52 bytes or more, the masks sit at offset 40, so the table or pixels still
      // start right after the header.
      ReadMasks(layout, data, 40, length);
    } else {
      // After a 40-byte header, the masks occupy the next 12 bytes, which moves every later offset
      // by 12.
      ReadMasks(layout, data, offset, length);
      offset += 12;
    }
  } else if (layout.compression != kCompressionNone) {
    // Run-length and embedded JPEG/PNG data are not read here.
    RaiseUnsupported();
  } else if (layout.bits == 16) {
    // Uncompressed 16-bit pixels are 5-5-5: red in bits 10 to 14, green in bits 5 to 9, blue in
    // bits 0 to 4.
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  }

  if (layout.bits <= 8) {
    const int64_t full_table = int64_t{1} << layout.bits;
    // A count of 0, or one above 256, means the full table; for example, 4 bits with 0 colours
    // used gives 16 entries, and 8 bits with 300 gives 256.
    layout.color_count = (colors_used == 0 || colors_used > 256) ? full_table : colors_used;
  }
  layout.table_offset = offset;
  layout.pixel_offset = offset + layout.color_count * kColorTableEntrySize;
  layout.row_size = PaddedRowSize(layout.width, layout.bits);
  // Every row must lie inside the block. Divided, not multiplied: a row of 2^33 bytes times
  // 2^31 rows would wrap even 64 bits.
  const int64_t available = static_cast<int64_t>(length) - layout.pixel_offset;
  // Height is at least 1 here, so the division is defined; a pixel offset past the end of the
  // block gives a negative Available and is refused too.
  if (available < 0 || layout.row_size > available / layout.height) RaiseInvalidSize();
  return layout;
}

TPalette ReadColorTable(const TDibLayout& layout, const uint8_t* data) {
  TPalette palette{};  // entries beyond the table stay black
  // At most 256 entries fit the palette; the fourth byte of each entry is not read.
  const int64_t count = layout.color_count < 256 ? layout.color_count : 256;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + layout.table_offset + i * kColorTableEntrySize;
    palette[i] = {entry[0], entry[1], entry[2]};
  }
  return palette;
}

// One colour channel described by a mask: extracted and scaled to 0..255.
struct TChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  explicit TChannel(uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    // For mask 0x7C00, Shift is 10 and Max is 31.
    max = m >> shift;
  }
  uint8_t Level(uint32_t pixel) const {
    if (max == 0) return 0;
    const uint64_t v = (pixel & mask) >> shift;
    // Scales with rounding to 0..255; for example, 16 of 31 gives (4080 + 15) / 31 = 132. A zero
    // mask yields 0 for that channel.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// Reads one DIB row of Width pixels into a Bgr24 row.
void DecodeRowToBgr24(const TDibLayout& layout, const uint8_t* in, uint8_t* out,
                      const TPalette& palette) {
  const int32_t width = layout.width;
  switch (layout.bits) {
    case 1:
    case 4: {
      const int per_byte = 8 / layout.bits;
      const uint32_t index_mask = (1u << layout.bits) - 1;
      for (int32_t x = 0; x < width; ++x) {
        // Pixels fill each byte from its high bits down; at 4 bits, x = 2 takes the high nibble of
        // byte 1 (shift 4) and x = 3 its low nibble (shift 0).
        const int shift = 8 - layout.bits * (x % per_byte + 1);
        const TPaletteEntry& e = palette[(in[x / per_byte] >> shift) & index_mask];
        out[3 * x] = e.Blue, out[3 * x + 1] = e.Green, out[3 * x + 2] = e.Red;
      }
      break;
    }
    case 24:
      // 24-bit DIB rows already hold blue, green, red per pixel.
      std::memcpy(out, in, static_cast<size_t>(width) * 3);
      break;
    case 16:
    case 32: {
      if (layout.bits == 32 && layout.compression == kCompressionNone) {
        // Uncompressed 32-bit pixels keep their first three bytes; the fourth is dropped.
        for (int32_t x = 0; x < width; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
        break;
      }
      const TChannel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t pixel = layout.bits == 16 ? ReadLE16(in + 2 * x) : ReadLE32(in + 4 * x);
        out[3 * x] = blue.Level(pixel), out[3 * x + 1] = green.Level(pixel);
        out[3 * x + 2] = red.Level(pixel);
      }
      break;
    }
    default:
      RaiseUnsupported();
  }
}

}  // namespace

std::vector<uint8_t> EncodePackedDIB(const TLinearBitmap& bitmap) {
  const bool indexed = bitmap.PixelFormat() == TPixelFormat::Indexed8;
  // Returns an empty vector for an empty bitmap or any format other than Indexed8 and Bgr24.
  if (!bitmap.HasImage() || (!indexed && bitmap.PixelFormat() != TPixelFormat::Bgr24)) return {};
  const int32_t bits = indexed ? 8 : 24;
  const int64_t row_size = PaddedRowSize(bitmap.Width(), bits);
  const int64_t image_size = row_size * bitmap.Height();
  const int64_t table_size = indexed ? 256 * kColorTableEntrySize : 0;
  // The zero fill leaves the row padding and the unwritten header fields at zero.
  std::vector<uint8_t> dib(static_cast<size_t>(DibInfoHeaderSize + table_size + image_size), 0);

  WriteInfoHeader(dib.data(), bitmap, bits, static_cast<uint32_t>(image_size), indexed ? 256 : 0);
  uint8_t* table = dib.data() + DibInfoHeaderSize;
  for (int i = 0; indexed && i < 256; ++i) {
    const TPaletteEntry& e = bitmap.Palette()[i];
    table[4 * i] = e.Blue, table[4 * i + 1] = e.Green, table[4 * i + 2] = e.Red;
  }
  uint8_t* rows = table + table_size;
  // Only the packed pixel bytes of each row are copied, so the padding after them keeps its zeros.
  const size_t pixel_bytes = static_cast<size_t>(bitmap.Width()) * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    // Row 0 goes last in the block, which is the bottom-up order that the positive height in the
    // header declares.
    std::memcpy(rows + (bitmap.Height() - 1 - y) * row_size, bitmap.Row(y), pixel_bytes);
  }
  return dib;
}

void DecodePackedDIB(const uint8_t* data, size_t length, TLinearBitmap& result) {
  const TDibLayout layout = ParseLayout(data, length);
  // The table also serves DecodeRowToBgr24 for 1- and 4-bit rows.
  const TPalette palette = layout.bits <= 8 ? ReadColorTable(layout, data) : TPalette{};
  const TPixelFormat format = layout.bits == 8 ? TPixelFormat::Indexed8 : TPixelFormat::Bgr24;
  // ParseLayout has already raised for a bad block, so Result is only released once the data is
  // known to fit.
  result.Release();
  result.Allocate(layout.width, layout.height, format, 0);
  if (format == TPixelFormat::Indexed8) std::memcpy(result.Palette(), palette.data(), sizeof palette);

  for (int32_t i = 0; i < layout.height; ++i) {
    // The int64 row size makes the offset 64-bit, which matches the bound that ParseLayout
    // checked.
    const uint8_t* in = data + layout.pixel_offset + i * layout.row_size;
    // For a bottom-up block, the first row read goes to the last image row.
    uint8_t* out = result.Row(layout.top_down ? i : layout.height - 1 - i);
    if (layout.bits == 8) {
      std::memcpy(out, in, static_cast<size_t>(layout.width));
    } else {
      DecodeRowToBgr24(layout, in, out, palette);
    }
  }
}

}  // namespace pixtrel

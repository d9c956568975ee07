/*
 * Reads and writes icon and cursor files. LoadFromStream walks the directory: for each entry it
 * seeks to the entry and then to its image, and reads 40 bytes. By the PNG signature in them, it
 * hands the image to the PNG path or to the bitmap path, and a pixel total shared across all
 * images is checked against the load limits. SaveToStream builds the whole file in memory and
 * writes it in one call: the header, every directory entry with precomputed offsets, then the
 * images in the same order.
 */
#include "formats/ico/IconList.h"

#include <array>
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

constexpr int32_t kFileHeaderSize = 6;
constexpr int32_t kEntrySize = 16;
constexpr int32_t kInfoHeaderSize = 40;
constexpr uint8_t kPNGSignature[4] = {137, 'P', 'N', 'G'};

struct TDirectoryEntry {
  uint8_t width = 0;
  uint8_t height = 0;
  int32_t hotSpotX = 0;
  int32_t hotSpotY = 0;
  uint32_t offset = 0;
};

TDirectoryEntry ReadEntry(TSeekableStream& stream, int32_t index) {
  const int64_t at = kFileHeaderSize + int64_t{kEntrySize} * index;
  // A position past the stream's end fails before the seek; a directory cut short inside its 16
  // bytes fails in ReadExact.
  if (at > stream.Size()) RaiseReadLessThanExpected();
  stream.Seek(static_cast<int32_t>(at));
  uint8_t bytes[kEntrySize];
  ReadExact(stream, bytes, kEntrySize);
  return {bytes[0], bytes[1], ReadLE16(bytes + 4), ReadLE16(bytes + 6), ReadLE32(bytes + 12)};
}

void SeekTo(TSeekableStream& stream, uint32_t offset) {
  if (offset > static_cast<uint32_t>(stream.Size())) RaiseReadLessThanExpected();
  stream.Seek(static_cast<int32_t>(offset));
}

uint32_t BigEndian32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | p[2] << 8 | p[3]; }

// A PNG image: its colour rows bottom-up as 24 or 32 bits; an alpha channel goes into the
// fourth bytes, and its zeros into the mask.
void AddPNGImage(TIconList& list, TSeekableStream& stream, uint32_t offset, const uint8_t* start, int64_t& pixels) {
  // The size in the IHDR chunk, which directly follows the 8-byte signature and chunk head.
  const uint32_t width = BigEndian32(start + 16), height = BigEndian32(start + 20);
  // Oversized images are refused here, before LoadPNG decodes anything.
  if (width > TIconList::kMaxPNGSide || height > TIconList::kMaxPNGSide)
    throw ELinearBitmap("Invalid bitmap size: " + std::to_string(width) + " x " + std::to_string(height) +
                        " (an icon image has at most " + std::to_string(TIconList::kMaxPNGSide) + " pixels a side)");
  // The total covers every image read so far, so many moderate images together can still exceed
  // the limit.
  pixels += int64_t{width} * height;
  CheckPixelLimit(pixels);
  // Reading the 40-byte probe moved the stream, so it goes back to the image's start for the PNG
  // reader.
  SeekTo(stream, offset);
  TLinearBitmap bitmap;
  TPNGLoadFindings found = LoadPNG(stream, TPNGLoadOptions{.KeepExtras = true}, bitmap);
  const bool alpha = found.AlphaBitmap != nullptr;
  bitmap.ConvertTo(alpha ? TPixelFormat::Bgrx32 : TPixelFormat::Bgr24);
  // The bit count follows the converted format: 32 with an alpha channel, 24 without. PNG images
  // keep a hot spot of 0.
  TIconImage& image = list.Add(bitmap.Width(), bitmap.Height(), 8 * bitmap.PixelSize());
  const int32_t h = bitmap.Height();
  for (int32_t r = 0; r < h; ++r) {
    uint8_t* row = image.XorRow(r);
    std::memcpy(row, bitmap.Row(h - 1 - r), static_cast<size_t>(bitmap.Width()) * bitmap.PixelSize());
    // With alpha, the channel overwrites each pixel's fourth byte, and a zero alpha also sets the
    // mask bit, so fully see-through pixels count as transparent.
    if (!alpha) continue;
    const uint8_t* a = found.AlphaBitmap->Row(h - 1 - r);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      row[4 * x + 3] = a[x];
      if (a[x] == 0) image.SetTransparent(x, r);
    }
  }
}

void AddBitmapImage(TIconList& list, TSeekableStream& stream, const TDirectoryEntry& entry, const uint8_t* header,
                    int32_t index, int64_t& pixels) {
  // The header's height covers the colour rows and the mask rows together, hence the halving.
  // Example: a 32 x 32 image stores a height of 64.
  const int32_t width = ReadLE32Signed(header + 4), height = ReadLE32Signed(header + 8) / 2;
  // An entry width of 0 stands for 256 pixels, which no bitmap image here can have.
  if (width != entry.width || height != entry.height || width == 0 || height == 0)
    throw Exception(FormatText("Size mismatch in icon %d", {IntToStr(index)}));
  pixels += int64_t{width} * height;
  CheckPixelLimit(pixels);
  // The bit count comes from the header, and an unsupported one fails in TIconImage's constructor.
  // The palette follows the 40-byte header directly, then the colour block, then the mask block.
  TIconImage& image = list.Add(width, height, ReadLE16(header + 14));
  image.HotSpotX = entry.hotSpotX;
  image.HotSpotY = entry.hotSpotY;
  std::vector<uint8_t>& palette = image.Palette();
  ReadExact(stream, palette.data(), static_cast<int64_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); i += 4) {  // blue, green, red, 0 -> red, green, blue, 1
    std::swap(palette[i], palette[i + 2]);
    palette[i + 3] = 1;
  }
  ReadExact(stream, image.XorBits().data(), image.XorSize());
  ReadExact(stream, image.AndBits().data(), image.AndSize());
}

// --- Writing -------------------------------------------------------------------------------

void PutLE16(std::vector<uint8_t>& out, uint32_t v) {
  // Only the low 16 bits are written, least significant byte first.
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  PutLE16(out, v);
  PutLE16(out, v >> 16);
}

// Example: 32 x 32 at 4 bits gives 40 + 64 palette + 16 x 32 colour + 4 x 32 mask = 744 bytes.
uint32_t StoredSize(const TIconImage& image) {
  return static_cast<uint32_t>(kInfoHeaderSize + image.PaletteSize() + image.XorSize() + image.AndSize());
}

void PutEntry(std::vector<uint8_t>& out, const TIconImage& image, uint32_t offset) {
  // Sides are cut to one byte; IconListOf refuses sides above 255, which this byte could not hold.
  out.push_back(static_cast<uint8_t>(image.Width()));
  out.push_back(static_cast<uint8_t>(image.Height()));
  out.push_back(static_cast<uint8_t>(image.PaletteCount()));  // 16 for 4 bits, 0 for 8 and more
  out.push_back(0);
  PutLE16(out, static_cast<uint32_t>(image.HotSpotX));
  PutLE16(out, static_cast<uint32_t>(image.HotSpotY));
  PutLE32(out, StoredSize(image));
  PutLE32(out, offset);
}

void PutImage(std::vector<uint8_t>& out, const TIconImage& image) {
  PutLE32(out, kInfoHeaderSize);
  PutLE32(out, static_cast<uint32_t>(image.Width()));
  // The height is doubled to cover the colour and mask rows, matching the halving on read.
  PutLE32(out, static_cast<uint32_t>(2 * image.Height()));
  PutLE16(out, 1);
  PutLE16(out, static_cast<uint32_t>(image.BitCount()));
  PutLE32(out, 0);
  PutLE32(out, static_cast<uint32_t>(image.XorSize() + image.AndSize()));
  // The 16 zero bytes fill the last four 4-byte fields of the 40-byte header.
  out.resize(out.size() + 16, 0);
  const std::vector<uint8_t>& palette = image.Palette();
  for (size_t i = 0; i < palette.size(); i += 4) {
    // Entries are turned back from red, green, blue, flag into blue, green, red, 0.
    out.insert(out.end(), {palette[i + 2], palette[i + 1], palette[i], 0});
  }
  // Only XorSize bytes are written, which leaves out the extra byte the block is allocated with.
  out.insert(out.end(), image.XorBits().begin(), image.XorBits().begin() + image.XorSize());
  out.insert(out.end(), image.AndBits().begin(), image.AndBits().end());
}

}  // namespace

void RaiseImageTooLargeForIcon() { throw Exception("Image is too large for icon"); }

TIconImage& TIconList::Add(int32_t width, int32_t height, int32_t bitCount) {
  items_.push_back(std::make_unique<TIconImage>(width, height, bitCount));
  return *items_.back();
}

void TIconList::LoadFromStream(TSeekableStream& stream) {
  // The list is emptied first and the file is read from position 0. Type 1 is an icon and 2 a
  // cursor; any other type becomes Other, and reading still goes on.
  Clear();
  uint8_t header[kFileHeaderSize];
  stream.Seek(0);
  ReadExact(stream, header, kFileHeaderSize);
  const uint16_t type = ReadLE16(header + 2);
  Kind = type == 1 ? TIconKind::Icon : type == 2 ? TIconKind::Cursor : TIconKind::Other;
  const int32_t count = ReadLE16(header + 4);
  int64_t pixels = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Each entry is reached by seeking, because reading the previous image left the stream
    // elsewhere.
    const TDirectoryEntry entry = ReadEntry(stream, i);
    SeekTo(stream, entry.offset);
    uint8_t start[kInfoHeaderSize];
    ReadExact(stream, start, kInfoHeaderSize);
    if (std::memcmp(start, kPNGSignature, sizeof(kPNGSignature)) == 0)
      AddPNGImage(*this, stream, entry.offset, start, pixels);
    else
      AddBitmapImage(*this, stream, entry, start, i, pixels);
  }
}

void TIconList::SaveToStream(TSeekableStream& stream) const {
  if (Kind != TIconKind::Icon && Kind != TIconKind::Cursor) RaiseUnsupportedFileFormat();
  std::vector<uint8_t> out;
  PutLE16(out, 0);
  PutLE16(out, static_cast<uint32_t>(Kind));
  PutLE16(out, static_cast<uint32_t>(items_.size()));
  // The first image starts right after the header and all entries. Example: two images put it at 6
  // + 2 x 16 = 38, and each later image starts after the previous one's stored size.
  uint32_t offset = kFileHeaderSize + kEntrySize * static_cast<uint32_t>(items_.size());
  for (const auto& image : items_) {
    PutEntry(out, *image, offset);
    offset += StoredSize(*image);
  }
  // Images are written in the same order as their entries, so the offsets computed above match.
  for (const auto& image : items_) PutImage(out, *image);
  stream.Write(out.data(), static_cast<int32_t>(out.size()));
}

}  // namespace pixtrel

#pragma once
// Pixel decoding of BMP files, independent of streams: unpacking of uncompressed rows, the
// bit-field masks of 16-bit files and the run-length codes of RLE4 and RLE8 files.
#include <cstdint>
#include <functional>
#include <span>

namespace pixtrel::bmp {

// Unpacks Width palette indexes of 1, 4 or 8 bits (high bits first) into one byte each.
void UnpackIndexRow(const uint8_t* source, int bitsPerPixel, int32_t width, uint8_t* dest);

// One colour channel of a bit-field mask: the value is (pixel >> shift) & ((1 << bits) - 1),
// widened to 8 bits by repeating its bits. A zero mask gives 0; of a mask whose bits are not
// contiguous only the lowest run counts.
struct TChannelMask {
  uint32_t shift = 0;
  uint32_t bits = 0;
  static TChannelMask FromMask(uint32_t mask);
  uint8_t Extract(uint32_t pixel) const;
};

struct TBitFields {
  TChannelMask red, green, blue;
  static TBitFields FromMasks(uint32_t red, uint32_t green, uint32_t blue);
  static TBitFields Default555();
  static TBitFields Default888();  // 32-bit pixels without masks: blue lowest, the top byte unused
  bool IsDefault888() const;
};

// 16-bit little-endian pixels to blue, green, red triples.
void Convert16BitRow(const uint8_t* source, const TBitFields& fields, int32_t width, uint8_t* dest);

// 32-bit little-endian pixels to blue, green, red triples; each channel by its mask.
void Convert32BitRow(const uint8_t* source, const TBitFields& fields, int32_t width, uint8_t* dest);

// Gives the destination row (Width index bytes) of a row counted in file order, 0 first.
using TRowTarget = std::function<uint8_t*(int32_t fileRow)>;

// Decodes RLE8 (BitsPerPixel 8) or RLE4 (4) data into Height rows of Width indexes. Runs,
// absolute runs and deltas that leave the image are clipped to it; pixels that no code sets
// stay as they were. Stops at the end-of-bitmap code or once every row is done. Returns false
// when the data end before that (truncated data).
bool DecodeRunLength(std::span<const uint8_t> data, int bitsPerPixel, int32_t width, int32_t height,
                     const TRowTarget& rowTarget);

}  // namespace pixtrel::bmp

/*
 * Converts stored BMP pixels into the bitmap's formats. It unpacks 1- and 4-bit indices to one
 * byte each, turns 16- and 32-bit pixels into blue, green, red bytes through per-channel masks,
 * and decodes RLE4 and RLE8 data. The run-length decoder walks the codes with a byte position and
 * a current column and row, and gets row pointers from the row-target callback. It reports whether
 * the data lasted until the last row or an end-of-bitmap code.
 */
#include "formats/bmp/BMPPixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pixtrel::bmp {

void UnpackIndexRow(const uint8_t* source, int bitsPerPixel, int32_t width, uint8_t* dest) {
  if (bitsPerPixel == 8) {
    std::memcpy(dest, source, static_cast<size_t>(width));
    return;
  }
  const int perByte = 8 / bitsPerPixel;
  const uint8_t mask = static_cast<uint8_t>((1 << bitsPerPixel) - 1);
  for (int32_t x = 0; x < width; ++x) {
    // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0; at 1
    // bit, x = 0 shifts by 7.
    const int shift = 8 - bitsPerPixel * (x % perByte + 1);
    dest[x] = static_cast<uint8_t>((source[x / perByte] >> shift) & mask);
  }
}

TChannelMask TChannelMask::FromMask(uint32_t mask) {
  if (mask == 0) return {};
  TChannelMask channel;
  // Mask 0x03E0 has 5 trailing zeros, so shift 5, then 5 ones, so bits 5. Only the first run of
  // ones above the shift is counted.
  channel.shift = static_cast<uint32_t>(std::countr_zero(mask));
  channel.bits = static_cast<uint32_t>(std::countr_one(mask >> channel.shift));
  return channel;
}

uint8_t TChannelMask::Extract(uint32_t pixel) const {
  if (bits == 0) return 0;
  // With 32 bits the shift wraps the mask to all ones through 0 - 1.
  uint32_t value = (pixel >> shift) & ((bits >= 32 ? 0 : (1u << bits)) - 1);
  // Wide channels keep their top 8 bits: the 10-bit value 1023 gives 255.
  if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
  // Repeat the bits downwards: 5-bit 11111 becomes 11111111, 10000 becomes 10000100.
  uint32_t widened = 0;
  for (int filled = 0; filled < 8; filled += static_cast<int>(bits)) widened = (widened << bits) | value;
  // Total is bits times the number of copies needed to reach 8. For 5 bits, two copies make 10
  // bits, and shifting right by 2 keeps the top 8.
  const int total = ((8 + static_cast<int>(bits) - 1) / static_cast<int>(bits)) * static_cast<int>(bits);
  return static_cast<uint8_t>(widened >> (total - 8));
}

TBitFields TBitFields::FromMasks(uint32_t red, uint32_t green, uint32_t blue) {
  return {TChannelMask::FromMask(red), TChannelMask::FromMask(green), TChannelMask::FromMask(blue)};
}

TBitFields TBitFields::Default555() { return FromMasks(0x7C00, 0x03E0, 0x001F); }

TBitFields TBitFields::Default888() { return FromMasks(0x00FF0000, 0x0000FF00, 0x000000FF); }

bool TBitFields::IsDefault888() const {
  return red.shift == 16 && red.bits == 8 && green.shift == 8 && green.bits == 8 && blue.shift == 0 && blue.bits == 8;
}

void Convert16BitRow(const uint8_t* source, const TBitFields& fields, int32_t width, uint8_t* dest) {
  for (int32_t x = 0; x < width; ++x, source += 2, dest += 3) {
    // Two bytes little-endian, low byte first.
    const uint32_t pixel = static_cast<uint32_t>(source[0]) | (static_cast<uint32_t>(source[1]) << 8);
    dest[0] = fields.blue.Extract(pixel);
    dest[1] = fields.green.Extract(pixel);
    dest[2] = fields.red.Extract(pixel);
  }
}

void Convert32BitRow(const uint8_t* source, const TBitFields& fields, int32_t width, uint8_t* dest) {
  // The 8-8-8 layout skips mask extraction and copies the first three bytes.
  if (fields.IsDefault888()) {  // the usual layout: the bytes are the channels
    for (int32_t x = 0; x < width; ++x, source += 4, dest += 3) {
      dest[0] = source[0];
      dest[1] = source[1];
      dest[2] = source[2];
    }
    return;
  }
  for (int32_t x = 0; x < width; ++x, source += 4, dest += 3) {
    const uint32_t pixel = static_cast<uint32_t>(source[0]) | (static_cast<uint32_t>(source[1]) << 8) |
                           (static_cast<uint32_t>(source[2]) << 16) | (static_cast<uint32_t>(source[3]) << 24);
    dest[0] = fields.blue.Extract(pixel);
    dest[1] = fields.green.Extract(pixel);
    dest[2] = fields.red.Extract(pixel);
  }
}

namespace {

// Walks the run-length codes. Pixels are written only while the position lies in the image.
class TRunLengthDecoder {
public:
  TRunLengthDecoder(std::span<const uint8_t> data, int bitsPerPixel, int32_t width, int32_t height,
                    const TRowTarget& rowTarget)
      : data_(data), bits_(bitsPerPixel), width_(width), height_(height), rowTarget_(rowTarget) {}

  bool Decode() {
    SelectRow(0);
    while (y_ < height_) {
      // Every code needs two bytes; running out before the last row returns false.
      if (!Available(2)) return false;
      const uint8_t count = data_[pos_];
      const uint8_t value = data_[pos_ + 1];
      pos_ += 2;
      if (count > 0) {
        EncodedRun(count, value);
      } else if (value == 0) {  // end of line
        // End of line moves to column 0 of the next file row.
        SelectRow(y_ + 1);
      } else if (value == 1) {  // end of bitmap
        return true;
      } else if (value == 2) {  // delta: move right and towards later rows
        if (!Available(2)) return false;
        // The delta can move past the width; later pixels on that row are then dropped by the
        // width checks.
        x_ += data_[pos_];
        const int32_t dy = data_[pos_ + 1];
        pos_ += 2;
        // SelectRow resets the column, so it is saved and restored to keep the horizontal move. A
        // zero dy stays on the row.
        if (dy > 0) {
          const int64_t x = x_;
          SelectRow(y_ + dy);
          x_ = x;
        }
      } else if (!AbsoluteRun(value)) {
        return false;
      }
    }
    return true;
  }

private:
  bool Available(size_t n) const { return data_.size() - pos_ >= n; }

  void SelectRow(int64_t y) {
    x_ = 0;
    y_ = y;
    // Rows past the last one get no pointer; Decode's loop ends before it would use it.
    row_ = y < height_ ? rowTarget_(static_cast<int32_t>(y)) : nullptr;
  }

  void Put(uint8_t index) {
    if (x_ < width_) row_[x_] = index;
    ++x_;
  }

  void EncodedRun(int count, uint8_t value) {
    if (bits_ == 8) {
      // The fill is clipped at the width: at x 10 with width 12, a count of 5 fills 2 bytes and x
      // becomes 15.
      if (x_ < width_) std::memset(row_ + x_, value, static_cast<size_t>(std::min<int64_t>(count, width_ - x_)));
      x_ += count;
      return;
    }
    // RLE4 alternates high and low nibbles: value 0x12 with count 3 gives 1, 2, 1.
    for (int i = 0; i < count; ++i) Put(i % 2 == 0 ? value >> 4 : value & 0x0F);
  }

  // An absolute run of Count pixels, padded to a 16-bit boundary.
  bool AbsoluteRun(int count) {
    const size_t bytes = bits_ == 8 ? static_cast<size_t>(count) : static_cast<size_t>(count + 1) / 2;
    // 5 pixels at 4 bits take 3 bytes, padded to 4.
    const size_t padded = (bytes + 1) & ~size_t{1};
    if (!Available(bytes)) return false;
    const uint8_t* run = data_.data() + pos_;
    for (int i = 0; i < count; ++i) {
      if (bits_ == 8)
        Put(run[i]);
      else
        Put(i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 0x0F);
    }
    // Padding that would reach past the data is skipped only up to the end.
    pos_ += std::min(padded, data_.size() - pos_);
    return true;
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  int bits_;
  int32_t width_, height_;
  // Held by reference, so the callback must outlive the decoder; DecodeRunLength uses the decoder
  // only within its own call.
  const TRowTarget& rowTarget_;
  int64_t x_ = 0;
  int64_t y_ = 0;
  uint8_t* row_ = nullptr;
};

}  // namespace

bool DecodeRunLength(std::span<const uint8_t> data, int bitsPerPixel, int32_t width, int32_t height,
                     const TRowTarget& rowTarget) {
  return TRunLengthDecoder(data, bitsPerPixel, width, height, rowTarget).Decode();
}

}  // namespace pixtrel::bmp

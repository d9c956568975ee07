#pragma once
// TIconImage: one image of an icon or cursor file as the file stores it: colour rows and
// transparency-mask rows bottom-up, each padded to 4 bytes, and for 1 to 8 bits a palette.
// Every size is computed in 64 bits, so no dimension can make a block wrap around.
#include <cstdint>
#include <vector>

#include "image/Color.h"

namespace pixtrel {

class TIconImage {
public:
  // Computes the sizes and allocates the blocks (colour rows, mask rows, palette). A bit count
  // other than 1, 4, 8, 24, 32 raises ELinearBitmap "Unsupported pixel format (N)".
  TIconImage(int32_t width, int32_t height, int32_t bitCount);

  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  int32_t BitCount() const noexcept { return bitCount_; }
  // Bytes per colour row: (Width x BitCount + 7) div 8, rounded up to a multiple of 4.
  int64_t XorRowSize() const noexcept { return xorRowSize_; }
  // Bytes per mask row: Width rounded up to a multiple of 8, div 8, rounded up to a multiple of 4.
  int64_t AndRowSize() const noexcept { return andRowSize_; }
  int64_t XorSize() const noexcept { return xorRowSize_ * height_; }
  int64_t AndSize() const noexcept { return andRowSize_ * height_; }
  // 4 x 2^BitCount bytes for 1 to 8 bits, else 0.
  int64_t PaletteSize() const noexcept { return 4 * PaletteCount(); }
  int32_t PaletteCount() const noexcept { return bitCount_ <= 8 ? 1 << bitCount_ : 0; }

  // Colour row R counts from the bottom of the picture.
  uint8_t* XorRow(int32_t r) noexcept { return xorBits_.data() + r * xorRowSize_; }
  const uint8_t* XorRow(int32_t r) const noexcept { return xorBits_.data() + r * xorRowSize_; }
  uint8_t* AndRow(int32_t r) noexcept { return andBits_.data() + r * andRowSize_; }
  const uint8_t* AndRow(int32_t r) const noexcept { return andBits_.data() + r * andRowSize_; }
  std::vector<uint8_t>& XorBits() noexcept { return xorBits_; }  // XorSize + 1 bytes
  const std::vector<uint8_t>& XorBits() const noexcept { return xorBits_; }
  std::vector<uint8_t>& AndBits() noexcept { return andBits_; }
  const std::vector<uint8_t>& AndBits() const noexcept { return andBits_; }
  // Entries of red, green, blue and a flag byte that is always 1.
  std::vector<uint8_t>& Palette() noexcept { return palette_; }
  const std::vector<uint8_t>& Palette() const noexcept { return palette_; }
  TColor PaletteColor(int32_t index) const noexcept {
    return MakeColor(palette_[4 * index], palette_[4 * index + 1], palette_[4 * index + 2]);
  }

  // Mask bit of pixel X in mask row R (most significant bit first; 1 = transparent).
  bool IsTransparent(int32_t x, int32_t r) const noexcept { return (AndRow(r)[x >> 3] >> (7 - (x & 7))) & 1; }
  void SetTransparent(int32_t x, int32_t r) noexcept { AndRow(r)[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); }
  // The palette index of pixel X in colour row R, for 1 to 8 bits (packed from the most
  // significant bits of each byte).
  int32_t IndexAt(int32_t x, int32_t r) const noexcept;

  int32_t HotSpotX = 0;
  int32_t HotSpotY = 0;

private:
  int32_t width_;
  int32_t height_;
  int32_t bitCount_;
  int64_t xorRowSize_;
  int64_t andRowSize_;
  std::vector<uint8_t> andBits_;
  std::vector<uint8_t> xorBits_;
  std::vector<uint8_t> palette_;
};

}  // namespace pixtrel

#pragma once
// One JPEG encoding of a pixel buffer into memory, through libjpeg with our error manager.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

// How the input rows are laid out.
enum class TJPEGInputLayout {
  Gray8,     // one grey byte per pixel
  Gray16,    // unsigned 16-bit little-endian grey; the encoder takes the high byte
  Bgr24,     // blue, green, red
  Bgrx32,    // blue, green, red and a fourth byte that the encoder drops
  Indexed8,  // one index per pixel into Palette (256 blue-green-red triples)
};

struct TJPEGInput {
  const uint8_t* pixels = nullptr;  // row 0, the top row
  ptrdiff_t stride = 0;             // bytes from one row to the next
  int32_t width = 0;
  int32_t height = 0;
  TJPEGInputLayout layout = TJPEGInputLayout::Bgr24;
  const uint8_t* palette = nullptr;  // for Indexed8
};

// libjpeg's quality when none is given.
inline constexpr int kJPEGDefaultQuality = 75;

// Encodes Input at Quality (1..100; 0 or less = the codec's default) as a baseline JPEG,
// one grey component when GrayscaleOutput is set, else YCbCr. Raises EJPEG on codec failure.
std::vector<uint8_t> EncodeJPEG(const TJPEGInput& input, int quality, bool grayscaleOutput);

}  // namespace pixtrel

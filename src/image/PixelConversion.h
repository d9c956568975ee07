#pragma once
// Row kernels of the pixel-format conversions: each converts Count consecutive pixels from
// Source to Dest (which must not overlap). They read and write exactly Count pixels, so they
// serve packed buffers in one call and padded images row by row.
#include <cstddef>
#include <cstdint>

#include "image/Color.h"

namespace pixtrel {

// Outputs of one call from this size on do not fit in the cache anyway: they are written with
// streaming stores (when the output is 16-byte aligned), which spare the read of every
// destination line before it is overwritten.
inline constexpr size_t kStreamingOutputBytes = size_t{8} << 20;

// The fixed 3-3-2 colour cube of Bgr24 -> Indexed8: index = R & 0xE0 | (G >> 5) << 2 | B >> 6.
// Channels are truncated, not rounded or dithered.
constexpr uint8_t CubeIndex332(uint8_t red, uint8_t green, uint8_t blue) noexcept {
  return static_cast<uint8_t>((red & 0xE0) | ((green >> 5) << 2) | (blue >> 6));
}
// Entry i of the cube's palette: red, green = round(level * 255 / 7), blue = (i & 3) * 85.
TPalette CubePalette332();

void ConvertBgr24ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count);
void ConvertBgrx32ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count);
void ConvertGray16ToIndexed8(const uint8_t* source, uint8_t* dest, size_t count);  // high byte

void ConvertIndexed8ToBgr24(const uint8_t* source, uint8_t* dest, size_t count, const TPaletteEntry* palette);
void ConvertGray16ToBgr24(const uint8_t* source, uint8_t* dest, size_t count);
void ConvertBgrx32ToBgr24(const uint8_t* source, uint8_t* dest, size_t count);

// The fourth byte of every Bgrx32 result is 0.
void ConvertIndexed8ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count, const TPaletteEntry* palette);
void ConvertGray16ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count);
void ConvertBgr24ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count);

}  // namespace pixtrel

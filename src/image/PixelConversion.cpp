#include "image/PixelConversion.h"

#include <array>
#include <cstring>

#include "image/Arithmetic.h"

namespace pixtrel {

namespace {

// Little-endian loads and stores of pixel words; memcpy compiles to a single move.
inline uint32_t Load32(const uint8_t* p) noexcept {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) noexcept { std::memcpy(p, &v, 4); }
inline uint64_t Load64(const uint8_t* p) noexcept {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store64(uint8_t* p, uint64_t v) noexcept { std::memcpy(p, &v, 8); }

// Palette entries as little-endian B, G, R, 0 words, for one store per pixel.
std::array<uint32_t, PaletteEntryCount> PaletteWords(const TPaletteEntry* palette) noexcept {
  std::array<uint32_t, PaletteEntryCount> words;
  for (int i = 0; i < PaletteEntryCount; ++i) {
    words[i] = palette[i].Blue | (uint32_t{palette[i].Green} << 8) |
               (uint32_t{palette[i].Red} << 16);
  }
  return words;
}

inline uint8_t CubeIndexOfBgrWord(uint32_t bgr) noexcept {
  return static_cast<uint8_t>(((bgr >> 16) & 0xE0) | (((bgr >> 13) & 7) << 2) | ((bgr >> 6) & 3));
}

// Writes three-byte pixels from words; the last pixel is written with three single bytes so
// that nothing past Dest + 3 * Count is touched.
template <typename WordOf>
inline void StoreBgr24Words(uint8_t* dest, size_t count, WordOf wordOf) noexcept {
  if (count == 0) return;
  for (size_t i = 0; i + 1 < count; ++i) Store32(dest + 3 * i, wordOf(i));
  const uint32_t last = wordOf(count - 1);
  uint8_t* p = dest + 3 * (count - 1);
  p[0] = static_cast<uint8_t>(last);
  p[1] = static_cast<uint8_t>(last >> 8);
  p[2] = static_cast<uint8_t>(last >> 16);
}

}  // namespace

TPalette CubePalette332() {
  TPalette palette;
  for (int i = 0; i < PaletteEntryCount; ++i) {
    palette[i].Red = static_cast<uint8_t>(RoundToInt(((i >> 5) & 7) * 255.0 / 7.0));
    palette[i].Green = static_cast<uint8_t>(RoundToInt(((i >> 2) & 7) * 255.0 / 7.0));
    palette[i].Blue = static_cast<uint8_t>((i & 3) * 85);
  }
  return palette;
}

void ConvertBgr24ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count) {
  size_t i = 0;
  // Eight pixels (24 bytes) per step, read as three 64-bit words.
  for (; i + 8 <= count; i += 8) {
    const uint8_t* s = source + 3 * i;
    const uint64_t w0 = Load64(s), w1 = Load64(s + 8), w2 = Load64(s + 16);
    const uint32_t p[8] = {
        static_cast<uint32_t>(w0),
        static_cast<uint32_t>(w0 >> 24),
        static_cast<uint32_t>((w0 >> 48) | (w1 << 16)),
        static_cast<uint32_t>(w1 >> 8),
        static_cast<uint32_t>(w1 >> 32),
        static_cast<uint32_t>((w1 >> 56) | (w2 << 8)),
        static_cast<uint32_t>(w2 >> 16),
        static_cast<uint32_t>(w2 >> 40),
    };
    uint64_t out = 0;
    for (int k = 0; k < 8; ++k) out |= uint64_t{CubeIndexOfBgrWord(p[k])} << (8 * k);
    Store64(dest + i, out);
  }
  for (; i < count; ++i) {
    const uint8_t* s = source + 3 * i;
    dest[i] = CubeIndex332(s[2], s[1], s[0]);
  }
}

void ConvertBgrx32ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = CubeIndexOfBgrWord(Load32(source + 4 * i));
}

void ConvertGray16ToIndexed8(const uint8_t* source, uint8_t* dest, size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = source[2 * i + 1];
}

void ConvertIndexed8ToBgr24(const uint8_t* source, uint8_t* dest, size_t count,
                            const TPaletteEntry* palette) {
  const auto words = PaletteWords(palette);
  StoreBgr24Words(dest, count, [&](size_t i) { return words[source[i]]; });
}

void ConvertGray16ToBgr24(const uint8_t* source, uint8_t* dest, size_t count) {
  StoreBgr24Words(dest, count, [&](size_t i) { return uint32_t{source[2 * i + 1]} * 0x010101u; });
}

void ConvertBgrx32ToBgr24(const uint8_t* source, uint8_t* dest, size_t count) {
  StoreBgr24Words(dest, count, [&](size_t i) { return Load32(source + 4 * i); });
}

void ConvertIndexed8ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count,
                             const TPaletteEntry* palette) {
  const auto words = PaletteWords(palette);
  for (size_t i = 0; i < count; ++i) Store32(dest + 4 * i, words[source[i]]);
}

void ConvertGray16ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count) {
  for (size_t i = 0; i < count; ++i) Store32(dest + 4 * i, uint32_t{source[2 * i + 1]} * 0x010101u);
}

void ConvertBgr24ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count) {
  if (count == 0) return;
  // Every pixel but the last is read as a word; its fourth byte belongs to the next pixel
  // and is masked off.
  for (size_t i = 0; i + 1 < count; ++i) Store32(dest + 4 * i, Load32(source + 3 * i) & 0xFFFFFFu);
  const uint8_t* s = source + 3 * (count - 1);
  Store32(dest + 4 * (count - 1), s[0] | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16));
}

}  // namespace pixtrel

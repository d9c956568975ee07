/*
 * Implements the row kernels that each turn Count pixels of one format into another. Every format
 * pair has a portable loop. On x86-64 builds with SSSE3 at run time, Bgr24 to the 3-3-2 cube and
 * Bgr24 to Bgrx32 also have vector paths. A vector path converts whole groups of 16 pixels and
 * returns how many it did; the scalar loop then finishes from that count. In the kernels that
 * check, outputs of at least kStreamingOutputBytes with a 16-byte aligned destination use
 * non-temporal stores and a closing fence. Three-byte outputs are built from whole words, and
 * their last pixel is written byte by byte.
 */
#include "image/PixelConversion.h"

#include <array>
#include <cstring>

#include "base/Arithmetic.h"

// PIXTREL_NO_SIMD builds the portable loops only (they also serve other processors).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(PIXTREL_NO_SIMD)
#define PIXTREL_X86_SIMD 1
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// Little-endian loads and stores of pixel words; memcpy compiles to a single move.
inline uint32_t Load32(const uint8_t* p) noexcept {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) noexcept { std::memcpy(p, &v, 4); }
inline void Store64(uint8_t* p, uint64_t v) noexcept { std::memcpy(p, &v, 8); }

// Palette entries as little-endian B, G, R, 0 words, for one store per pixel.
std::array<uint32_t, kPaletteEntryCount> PaletteWords(const TPaletteEntry* palette) noexcept {
  std::array<uint32_t, kPaletteEntryCount> words;
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    words[i] = palette[i].Blue | (uint32_t{palette[i].Green} << 8) | (uint32_t{palette[i].Red} << 16);
  }
  return words;
}

inline uint8_t CubeIndexOfBgrWord(uint32_t bgr) noexcept {
  // Gives the same result as CubeIndex332 on the word's red, green and blue bytes. For example,
  // word 0xFF8040 becomes 0xE0 | 4 << 2 | 1 = 0xF1.
  return static_cast<uint8_t>(((bgr >> 16) & 0xE0) | (((bgr >> 13) & 7) << 2) | ((bgr >> 6) & 3));
}

// Writes three-byte pixels from words; the last pixel is written with three single bytes so
// that nothing past Dest + 3 * Count is touched.
template <typename WordOf>
inline void StoreBgr24Words(uint8_t* dest, size_t count, WordOf wordOf) noexcept {
  if (count == 0) return;
  // Each four-byte store spills one byte into the next pixel, and the next store then overwrites
  // it. Because of this the stores must run in increasing order.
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
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    // Red and green levels 0..7 are spread over 0..255; for example, level 3 gives round(109.29) =
    // 109. Blue has only four levels, 0, 85, 170 and 255.
    palette[i].Red = static_cast<uint8_t>(RoundToInt(((i >> 5) & 7) * 255.0 / 7.0));
    palette[i].Green = static_cast<uint8_t>(RoundToInt(((i >> 2) & 7) * 255.0 / 7.0));
    palette[i].Blue = static_cast<uint8_t>((i & 3) * 85);
  }
  return palette;
}

#ifdef PIXTREL_X86_SIMD
namespace {

bool HasSsse3() {
  // The CPU check runs once, on the first call, and its result is then reused.
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// pshufb masks that gather channel Channel (0 blue, 1 green, 2 red) of 16 three-byte pixels
// from the 16-byte part Part (0..2) of a 48-byte block; lanes from other parts are zeroed.
constexpr std::array<int8_t, 16> ChannelGatherMask(int channel, int part) {
  std::array<int8_t, 16> mask{};
  for (int pixel = 0; pixel < 16; ++pixel) {
    // Example: channel 2 of pixel 5 is byte 17 of the block, so it sits at lane 1 of part 1. A
    // mask byte of -128 has its high bit set, which makes pshufb write zero.
    const int at = 3 * pixel + channel - 16 * part;
    mask[pixel] = (at >= 0 && at < 16) ? static_cast<int8_t>(at) : int8_t{-128};
  }
  return mask;
}

template <int Channel>
__attribute__((target("ssse3"))) inline __m128i GatherChannel(__m128i a, __m128i b, __m128i c) {
  static constexpr auto m0 = ChannelGatherMask(Channel, 0);
  static constexpr auto m1 = ChannelGatherMask(Channel, 1);
  static constexpr auto m2 = ChannelGatherMask(Channel, 2);
  const auto load = [](const std::array<int8_t, 16>& m) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
  };
  // Each output lane is nonzero in exactly one of the three shuffles, so OR-ing them assembles all
  // 16 values of the channel.
  return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, load(m0)), _mm_shuffle_epi8(b, load(m1))),
                      _mm_shuffle_epi8(c, load(m2)));
}

// Sixteen pixels per step; returns how many pixels were done.
__attribute__((target("ssse3"))) size_t Bgr24ToIndexed332Ssse3(const uint8_t* source, uint8_t* dest, size_t count) {
  const __m128i redMask = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i greenMask = _mm_set1_epi8(0x1C);
  const __m128i blueMask = _mm_set1_epi8(0x03);
  size_t i = 0;
  // Each step reads 48 source bytes. A remainder of fewer than 16 pixels is left for the caller's
  // scalar loop.
  for (; i + 16 <= count; i += 16) {
    const uint8_t* s = source + 3 * i;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    const __m128i blue = GatherChannel<0>(a, b, c);
    const __m128i green = GatherChannel<1>(a, b, c);
    const __m128i red = GatherChannel<2>(a, b, c);
    // 16-bit shifts move bits across byte lanes; the masks keep only each byte's own bits.
    const __m128i index =
        _mm_or_si128(_mm_and_si128(red, redMask), _mm_or_si128(_mm_and_si128(_mm_srli_epi16(green, 3), greenMask),
                                                               _mm_and_si128(_mm_srli_epi16(blue, 6), blueMask)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), index);
  }
  return i;
}

bool UseStreamingStores(const uint8_t* dest, size_t outputBytes) {
  // Streaming is chosen for the whole call from the total output size. _mm_stream_si128 needs a
  // 16-byte aligned address, which is why the alignment is checked.
  return outputBytes >= kStreamingOutputBytes && (reinterpret_cast<uintptr_t>(dest) & 15) == 0;
}

// Sixteen pixels per step: four groups of 12 bytes, each widened by one shuffle.
template <bool Streaming>
__attribute__((target("ssse3"))) size_t Bgr24ToBgrx32Ssse3(const uint8_t* source, uint8_t* dest, size_t count) {
  // Lanes -128 zero the fourth byte of each output pixel, which gives the x byte of 0.
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const auto store = [](__m128i* to, __m128i value) {
    if constexpr (Streaming) {
      _mm_stream_si128(to, value);
    } else {
      _mm_storeu_si128(to, value);
    }
  };
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8_t* s = source + 3 * i;
    __m128i* d = reinterpret_cast<__m128i*>(dest + 4 * i);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    store(d, _mm_shuffle_epi8(a, widen));
    // Takes source bytes 12..27; the shuffle uses the first 12 of them, which are pixels 4..7.
    store(d + 1, _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), widen));
    // Takes source bytes 24..39, which hold pixels 8..11 in their first 12 bytes.
    store(d + 2, _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), widen));
    // Shifts out bytes 32..35, leaving bytes 36..47, which are pixels 12..15.
    store(d + 3, _mm_shuffle_epi8(_mm_srli_si128(c, 4), widen));
  }
  // Orders the weakly ordered streaming stores before any store made after the call.
  if constexpr (Streaming) _mm_sfence();
  return i;
}

}  // namespace
#endif

void ConvertBgr24ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count) {
  size_t i = 0;
#ifdef PIXTREL_X86_SIMD
  // When SSSE3 is absent, i stays 0 and the loop below converts every pixel.
  if (HasSsse3()) i = Bgr24ToIndexed332Ssse3(source, dest, count);
#endif
  for (; i < count; ++i) {
    const uint8_t* s = source + 3 * i;
    // The source is blue, green, red, so s[2] is red.
    dest[i] = CubeIndex332(s[2], s[1], s[0]);
  }
}

void ConvertBgrx32ToIndexed332(const uint8_t* source, uint8_t* dest, size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = CubeIndexOfBgrWord(Load32(source + 4 * i));
}

void ConvertGray16ToIndexed8(const uint8_t* source, uint8_t* dest, size_t count) {
  // Gray16 is little-endian, so the high byte of pixel i is at offset 2i + 1.
  for (size_t i = 0; i < count; ++i) dest[i] = source[2 * i + 1];
}

namespace {

// Eight pixels make exactly three 64-bit stores: fewer stores than one per pixel.
template <bool Streaming>
size_t Indexed8ToBgr24Words(const uint8_t* source, uint8_t* dest, size_t count,
                            const std::array<uint64_t, kPaletteEntryCount>& words) {
  const auto store = [](uint8_t* to, uint64_t value) {
#ifdef PIXTREL_X86_SIMD
    if constexpr (Streaming) {
      _mm_stream_si64(reinterpret_cast<long long*>(to), static_cast<long long>(value));
      return;
    }
#endif
    Store64(to, value);
  };
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const auto word = [&](int k) { return words[source[i + k]]; };
    uint8_t* d = dest + 3 * i;
    // Each word holds three bytes. Pixel 2 is split across the first and second store, and pixel 5
    // across the second and third. For example, the low 16 bits of p2 go to bytes 6..7 and its
    // third byte to byte 0 of the next store.
    const uint64_t p2 = word(2), p5 = word(5);
    store(d, word(0) | (word(1) << 24) | (p2 << 48));
    store(d + 8, (p2 >> 16) | (word(3) << 8) | (word(4) << 32) | (p5 << 56));
    store(d + 16, (p5 >> 8) | (word(6) << 16) | (word(7) << 40));
  }
#ifdef PIXTREL_X86_SIMD
  if constexpr (Streaming) _mm_sfence();
#endif
  return i;
}

}  // namespace

void ConvertIndexed8ToBgr24(const uint8_t* source, uint8_t* dest, size_t count, const TPaletteEntry* palette) {
  // The words are 64-bit so that shifts of up to 56 bits in Indexed8ToBgr24Words keep their bits.
  std::array<uint64_t, kPaletteEntryCount> words;
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    words[i] = palette[i].Blue | (uint64_t{palette[i].Green} << 8) | (uint64_t{palette[i].Red} << 16);
  }
#ifdef PIXTREL_X86_SIMD
  const bool streaming = UseStreamingStores(dest, count * 3);
#else
  const bool streaming = false;
#endif
  const size_t i = streaming ? Indexed8ToBgr24Words<true>(source, dest, count, words)
                             : Indexed8ToBgr24Words<false>(source, dest, count, words);
  // The up to 7 pixels left after the groups of eight go through StoreBgr24Words, which never
  // writes past the end of Dest.
  StoreBgr24Words(dest + 3 * i, count - i, [&](size_t k) { return static_cast<uint32_t>(words[source[i + k]]); });
}

void ConvertGray16ToBgr24(const uint8_t* source, uint8_t* dest, size_t count) {
  // Multiplying by 0x010101 copies the grey into blue, green and red; for example, 0x80 becomes
  // 0x808080.
  StoreBgr24Words(dest, count, [&](size_t i) { return uint32_t{source[2 * i + 1]} * 0x010101u; });
}

void ConvertBgrx32ToBgr24(const uint8_t* source, uint8_t* dest, size_t count) {
  // The x byte of each word lands on the next pixel's first byte and is overwritten. For the last
  // pixel, StoreBgr24Words writes only three bytes.
  StoreBgr24Words(dest, count, [&](size_t i) { return Load32(source + 4 * i); });
}

void ConvertIndexed8ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count, const TPaletteEntry* palette) {
  const auto words = PaletteWords(palette);
  for (size_t i = 0; i < count; ++i) Store32(dest + 4 * i, words[source[i]]);
}

void ConvertGray16ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count) {
  for (size_t i = 0; i < count; ++i) Store32(dest + 4 * i, uint32_t{source[2 * i + 1]} * 0x010101u);
}

void ConvertBgr24ToBgrx32(const uint8_t* source, uint8_t* dest, size_t count) {
  size_t i = 0;
#ifdef PIXTREL_X86_SIMD
  if (HasSsse3()) {
    i = UseStreamingStores(dest, count * 4) ? Bgr24ToBgrx32Ssse3<true>(source, dest, count)
                                            : Bgr24ToBgrx32Ssse3<false>(source, dest, count);
  }
#endif
  // Every pixel but the last is read as a word; its fourth byte belongs to the next pixel
  // and is masked off.
  for (; i + 1 < count; ++i) Store32(dest + 4 * i, Load32(source + 3 * i) & 0xFFFFFFu);
  // The last pixel is read byte by byte, so no read goes past Source + 3 * Count.
  if (i < count) {
    const uint8_t* s = source + 3 * i;
    Store32(dest + 4 * i, s[0] | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16));
  }
}

}  // namespace pixtrel

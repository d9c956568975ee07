#pragma once
// Colour values, palette entries and the small colour helpers of the image model.
#include <array>
#include <cstdint>

namespace pixtrel {

// A colour value: red in bits 0-7, green in bits 8-15, blue in bits 16-23. Bits 24-31 are
// zero for plain colours and ignored on input.
using TColor = uint32_t;

// One palette entry, in the byte order of a Bgr24 pixel.
struct TPaletteEntry {
  uint8_t Blue;
  uint8_t Green;
  uint8_t Red;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};
static_assert(sizeof(TPaletteEntry) == 3, "palette entries are packed triples");

constexpr int32_t kPaletteEntryCount = 256;

using TPalette = std::array<TPaletteEntry, kPaletteEntryCount>;

constexpr TPalette MakeGrayPalette() noexcept {
  TPalette ramp{};
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    const auto level = static_cast<uint8_t>(i);
    ramp[i] = {level, level, level};
  }
  return ramp;
}

// The process-wide grey ramp: entry i = (i, i, i). Built at compile time, read-only.
inline constexpr TPalette kGrayPalette = MakeGrayPalette();

constexpr uint8_t RedOf(TColor color) noexcept { return static_cast<uint8_t>(color); }
constexpr uint8_t GreenOf(TColor color) noexcept { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(TColor color) noexcept { return static_cast<uint8_t>(color >> 16); }

// Colour value from three bytes.
constexpr TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) noexcept {
  return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) | (static_cast<TColor>(blue) << 16);
}

// The colour with red and blue exchanged: stored little-endian it is a Bgr24 pixel.
constexpr TColor ColorToBgr(TColor color) noexcept {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

constexpr TColor PaletteEntryColor(const TPaletteEntry& entry) noexcept {
  return MakeColor(entry.Red, entry.Green, entry.Blue);
}

// The image model's grey level of a colour: (2 R + 3 G + B + 3) div 6.
constexpr uint8_t GrayLevel(uint8_t red, uint8_t green, uint8_t blue) noexcept {
  return static_cast<uint8_t>((2 * red + 3 * green + blue + 3) / 6);
}
constexpr uint8_t GrayLevel(TColor color) noexcept { return GrayLevel(RedOf(color), GreenOf(color), BlueOf(color)); }

// Weighted mix of two colours per channel: round(((Total - Weight) * B + Weight * A) / Total),
// the reciprocal held in single precision. Total = 0 gives ColorB (no division by zero).
TColor MixColors(TColor colorA, TColor colorB, int32_t weight, int32_t total);

// Index of the palette entry nearest to Color (squared RGB distance); the first entry with
// the smallest distance wins.
uint8_t NearestPaletteIndex(TColor color, const TPaletteEntry* palette);

// Writes Count grey entries, entry i = i * 255 div (Count - 1). Count 1 gives one black
// entry; Count <= 0 writes nothing.
void GrayRamp(TPaletteEntry* buffer, int32_t count);

}  // namespace pixtrel

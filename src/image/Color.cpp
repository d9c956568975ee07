/*
 * Implements three colour helpers: a weighted per-channel blend, a linear nearest-entry palette
 * search and a grey-ramp filler.
 */
#include "image/Color.h"

#include "base/Arithmetic.h"

namespace pixtrel {

TColor MixColors(TColor colorA, TColor colorB, int32_t weight, int32_t total) {
  // Bits 24-31 of colorB are cleared, like every other result.
  if (total == 0) return colorB & 0xFFFFFF;
  // The reciprocal is deliberately rounded to single precision first; every mix in the
  // program uses this same definition, so blends agree to the last bit.
  const float reciprocal = 1.0f / static_cast<float>(total);
  const auto mix = [&](int shift) -> TColor {
    const int64_t a = (colorA >> shift) & 0xFF;
    const int64_t b = (colorB >> shift) & 0xFF;
    // Products are taken in 64 bits, so large weights cannot overflow. Example: A channel 200, B
    // channel 100, weight 1, total 4 gives (3*100 + 1*200) * 0.25 = 125.
    const double value =
        static_cast<double>((total - static_cast<int64_t>(weight)) * b + weight * a) * static_cast<double>(reciprocal);
    return static_cast<TColor>(ClampByte(value)) << shift;
  };
  return mix(0) | mix(8) | mix(16);
}

uint8_t NearestPaletteIndex(TColor color, const TPaletteEntry* palette) {
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  int bestIndex = 0;
  int bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    const int dr = palette[i].Red - red, dg = palette[i].Green - green, db = palette[i].Blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      bestIndex = i;
      // A zero distance cannot be beaten, so the search stops there. Ties keep the earlier index
      // because the comparison is strict.
      if (distance == 0) break;
    }
  }
  return static_cast<uint8_t>(bestIndex);
}

void GrayRamp(TPaletteEntry* buffer, int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    buffer[0] = {0, 0, 0};
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    // With count 3 the levels are 0, 255/2 = 127 (integer division) and 255.
    const auto level = static_cast<uint8_t>(static_cast<int64_t>(i) * 255 / (count - 1));
    buffer[i] = {level, level, level};
  }
}

}  // namespace pixtrel

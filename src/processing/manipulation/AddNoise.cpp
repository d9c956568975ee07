#include "processing/manipulation/AddNoise.h"

#include <algorithm>

#include "base/Arithmetic.h"
#include "processing/manipulation/ByteImage.h"
#include "processing/manipulation/SeededRandom.h"

namespace pixtrel {

namespace {

using TNoiseRandom = TSeededRandom;

void AddSaltAndPepper(TLinearBitmap& bitmap, uint32_t n, TNoiseRandom& random) {
  const int32_t pixelSize = bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* pixel = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, pixel += pixelSize) {
      if (random.Below(n) != 0) continue;
      const uint8_t value = random.Below(2) ? 255 : 0;
      std::fill(pixel, pixel + pixelSize, value);
    }
  }
}

void AddWhiteNoise(TLinearBitmap& bitmap, uint32_t n, TNoiseRandom& random) {
  const int32_t bytes = bitmap.Width() * bitmap.PixelSize();
  const int32_t shift = static_cast<int32_t>((n + 1) / 2);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < bytes; ++i) row[i] = ClampByte(int64_t{row[i]} + random.Below(n + 1) - shift);
  }
}

}  // namespace

void AddNoise(TLinearBitmap& bitmap, TNoiseMode mode, int32_t n, uint32_t seed) {
  RequireByteImage(bitmap);
  // The dialogs never pass n <= 0 for salt and pepper; for both modes it would mean a random
  // range that is empty, so it leaves the image as it is.
  if (n <= 0 || !bitmap.HasImage()) return;
  TNoiseRandom random(seed);
  if (mode == TNoiseMode::SaltAndPepper)
    AddSaltAndPepper(bitmap, static_cast<uint32_t>(n), random);
  else
    AddWhiteNoise(bitmap, static_cast<uint32_t>(n), random);
}

}  // namespace pixtrel

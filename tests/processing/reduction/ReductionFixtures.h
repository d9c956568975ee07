#pragma once
// Small images and measures shared by the colour reduction tests.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

// A Bgr24 image of one row holding the given colours.
inline TLinearBitmap ColorRow(std::initializer_list<TColor> colors) {
  TLinearBitmap image(static_cast<int32_t>(colors.size()), 1, TPixelFormat::Bgr24);
  int32_t x = 0;
  for (TColor color : colors) image.SetPixelColor(x++, 0, color);
  return image;
}

// The colour of a pixel of a Bgr24 or Indexed8 image (through its palette).
inline TColor ColorAt(const TLinearBitmap& image, int32_t x, int32_t y) {
  if (image.PixelFormat() == TPixelFormat::Indexed8) return PaletteEntryColor(image.Palette()[image.Row(y)[x]]);
  const uint8_t* bgr = image.Row(y) + 3 * x;
  return MakeColor(bgr[2], bgr[1], bgr[0]);
}

// Peak signal-to-noise ratio (dB) of Result against the Bgr24 Original, over all channels.
inline double Psnr(const TLinearBitmap& original, const TLinearBitmap& result) {
  double squares = 0;
  for (int32_t y = 0; y < original.Height(); ++y)
    for (int32_t x = 0; x < original.Width(); ++x) {
      const TColor a = ColorAt(original, x, y), b = ColorAt(result, x, y);
      for (int32_t shift : {0, 8, 16}) {
        const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
        squares += d * d;
      }
    }
  const double mse = squares / (3.0 * original.Width() * original.Height());
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace pixtrel::testing

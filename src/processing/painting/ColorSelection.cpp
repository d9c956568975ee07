/*
 * Marks the pixels of a 24-bit image whose colour lies near a target colour. Target and pixels are
 * first reduced to the coordinates the chosen distance compares. Each pixel's summed
 * per-coordinate difference is then tested against the limit. The mask is reused when it already
 * has the image's size and is Indexed8, and it gets the grey palette every time.
 */
#include "processing/painting/ColorSelection.h"

#include <algorithm>
#include <cstdlib>

#include "base/Exceptions.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/HSI.h"

namespace pixtrel {

namespace {

// The two bytes a method compares (chrominance or hue and saturation), or the three channels.
TColorTriple Coordinates(TColorDistance method, uint8_t red, uint8_t green, uint8_t blue) {
  switch (method) {
    case TColorDistance::Chrominance: {
      const TColorTriple ycc = TransformToBytes(YCbCrFullMatrix, red, green, blue);
      // Only Cb and Cr are kept, so brightness differences do not count. The third coordinate is 0
      // for both colours and adds nothing.
      return {ycc[1], ycc[2], 0};
    }
    case TColorDistance::Hue: return {RGBToHSI(red, green, blue)[0], 0, 0};
    case TColorDistance::HueSaturation: {
      const TColorTriple hsi = RGBToHSI(red, green, blue);
      return {hsi[0], hsi[1], 0};
    }
    case TColorDistance::Rgb:
    case TColorDistance::RgbSquared: break;
  }
  return {red, green, blue};
}

bool Within(TColorDistance method, const TColorTriple& a, const TColorTriple& b, int32_t distance) {
  int32_t sum = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t d = a[k] - b[k];
    // With differences (10, -15, 5) and distance 30, plain RGB sums to 30 and passes. Squared RGB
    // sums to 350 against 900 and passes too.
    sum += method == TColorDistance::RgbSquared ? d * d : std::abs(d);
  }
  return sum <= (method == TColorDistance::RgbSquared ? distance * distance : distance);
}

}  // namespace

void SelectByColor(const TLinearBitmap& image, TColor color, TColorDistance method, int32_t distance,
                   TLinearBitmap& mask) {
  if (image.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  if (mask.Width() != image.Width() || mask.Height() != image.Height() || mask.PixelFormat() != TPixelFormat::Indexed8)
    mask.Allocate(image.Width(), image.Height(), TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), mask.Palette());
  const TColorTriple target = Coordinates(method, RedOf(color), GreenOf(color), BlueOf(color));
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* pixel = image.Row(y);
    uint8_t* m = mask.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, pixel += 3)
      m[x] = Within(method, Coordinates(method, pixel[2], pixel[1], pixel[0]), target, distance) ? 255 : 0;
  }
}

}  // namespace pixtrel

#include "image/GrayConversion.h"

#include <array>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/Color.h"

namespace pixtrel {

namespace {

// Luminance weights times 256.
constexpr double kRedWeight = 76.5184;
constexpr double kGreenWeight = 150.1696;
constexpr double kBlueWeight = 29.312;

void GrayPalette(TLinearBitmap& bitmap, double gamma) {
  const TGammaTable table(gamma);
  std::array<uint8_t, kPaletteEntryCount> grayOfEntry{};
  const TPaletteEntry* palette = bitmap.Palette();
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    grayOfEntry[i] = GammaCorrectGray(table, palette[i].Red, palette[i].Green, palette[i].Blue);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) row[x] = grayOfEntry[row[x]];
  }
  GrayRamp(bitmap.Palette(), kPaletteEntryCount);
}

}  // namespace

uint8_t GammaCorrectGray(const TGammaTable& table, uint8_t red, uint8_t green, uint8_t blue) {
  const double sum = static_cast<double>(table.ToLinear(red)) * kRedWeight +
                     static_cast<double>(table.ToLinear(green)) * kGreenWeight +
                     static_cast<double>(table.ToLinear(blue)) * kBlueWeight;
  return table.FromLinear(sum / 256);  // FromLinear indexes round(value x 256)
}

uint8_t PlainGrayLevel(uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t sum = 2 * red + 3 * green + blue;
  int32_t gray = sum / 6;
  const int32_t rest = sum % 6;
  if (rest > 3 || (rest == 3 && (gray & 1) != 0)) ++gray;
  return static_cast<uint8_t>(gray);
}

void GrayImage(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  if (source.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  dest.Allocate(source.Width(), source.Height(), TPixelFormat::Indexed8);
  GrayRamp(dest.Palette(), kPaletteEntryCount);
  const bool plain = gamma == 1;
  const TGammaTable table(plain ? 1.0 : gamma);
  const int32_t width = source.Width();
  ParallelFor(0, source.Height() - 1, [&](int32_t y) {
    const uint8_t* bgr = source.Row(y);
    uint8_t* out = dest.Row(y);
    for (int32_t x = 0; x < width; ++x, bgr += 3)
      out[x] = plain ? PlainGrayLevel(bgr[2], bgr[1], bgr[0]) : GammaCorrectGray(table, bgr[2], bgr[1], bgr[0]);
  });
}

void ConvertToGray(TLinearBitmap& bitmap, double gamma) {
  if (bitmap.PixelFormat() == TPixelFormat::Bgrx32) bitmap.ConvertTo(TPixelFormat::Bgr24);
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8: return GrayPalette(bitmap, gamma);
    case TPixelFormat::Bgr24: {
      TLinearBitmap gray;
      GrayImage(bitmap, gray, gamma);
      bitmap.MoveFrom(gray);
      return;
    }
    default: RaiseUnsupportedPixelFormat();
  }
}

}  // namespace pixtrel

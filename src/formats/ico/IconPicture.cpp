/*
 * Turns one TIconImage into a picture. AssignIconImage settles the transparent colour, then picks
 * a path by bit count. True-colour images copy their rows. Palette images map onto Indexed8 with
 * one entry for the transparent colour. An 8-bit image with no free entry is filled with that
 * colour on Bgr24, and DrawIconImage then paints its visible pixels. Every path turns the image's
 * bottom-up rows into top-down ones.
 */
#include "formats/ico/IconPicture.h"

#include <cstring>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

void PutColor(uint8_t* pixel, TColor color) {
  pixel[0] = BlueOf(color);
  pixel[1] = GreenOf(color);
  pixel[2] = RedOf(color);
}

TColor ColorAt(const uint8_t* pixel) { return MakeColor(pixel[2], pixel[1], pixel[0]); }

// 24 and 32 bits: the colour rows as they stand, transparent pixels painted over.
void AssignTrueColor(const TIconImage& image, TLinearBitmap& dest, TColor transparent) {
  // Bytes per pixel: 3 for 24 bits and 4 for 32, which selects Bgr24 or Bgrx32.
  const int32_t size = image.BitCount() / 8;
  dest.Allocate(image.Width(), image.Height(), size == 4 ? TPixelFormat::Bgrx32 : TPixelFormat::Bgr24);
  const int32_t h = image.Height();
  for (int32_t r = 0; r < h; ++r) {
    uint8_t* row = dest.Row(h - 1 - r);
    std::memcpy(row, image.XorRow(r), static_cast<size_t>(image.Width()) * size);
    // Transparent pixels get only their blue, green and red bytes; in 32-bit images the fourth
    // byte keeps the stored alpha.
    for (int32_t x = 0; x < image.Width(); ++x)
      if (image.IsTransparent(x, r)) PutColor(row + x * size, transparent);
  }
}

// The first palette entry of Image that shows Color, or -1.
int32_t PaletteIndexOf(const TIconImage& image, TColor color) {
  for (int32_t i = 0; i < image.PaletteCount(); ++i)
    if (image.PaletteColor(i) == color) return i;
  return -1;
}

// 1 to 8 bits onto a palette picture: entries of the image, black after them, and the
// transparent colour at TransparentIndex.
void AssignIndexed(const TIconImage& image, TLinearBitmap& dest, TColor transparent, int32_t transparentIndex) {
  dest.Allocate(image.Width(), image.Height(), TPixelFormat::Indexed8);
  TPaletteEntry* palette = dest.Palette();
  // All 256 entries are set, and those past the image's palette become black. Example: a 4-bit
  // image lacking the colour fills 0 to 15 from its palette, 16 to 254 with black, and 255 with
  // the transparent colour.
  for (int32_t i = 0; i < kPaletteEntryCount; ++i) {
    const TColor c = i < image.PaletteCount() ? image.PaletteColor(i) : 0;
    palette[i] = {BlueOf(c), GreenOf(c), RedOf(c)};
  }
  palette[transparentIndex] = {BlueOf(transparent), GreenOf(transparent), RedOf(transparent)};
  const int32_t h = image.Height();
  for (int32_t r = 0; r < h; ++r) {
    uint8_t* row = dest.Row(h - 1 - r);
    for (int32_t x = 0; x < image.Width(); ++x)
      row[x] = static_cast<uint8_t>(image.IsTransparent(x, r) ? transparentIndex : image.IndexAt(x, r));
  }
}

}  // namespace

void AssignIconImage(const TIconImage& image, TLinearBitmap& dest, TColor transparentColor) {
  // An explicit colour keeps only its low 24 bits.
  const TColor transparent =
      transparentColor == kNoTransparentColor ? kIconTransparentDefault : transparentColor & 0xFFFFFF;
  // The picture is built locally and moved in at the end, so dest stays untouched when any step
  // raises.
  TLinearBitmap picture;
  if (image.BitCount() >= 24) {
    AssignTrueColor(image, picture, transparent);
  } else if (const int32_t own = PaletteIndexOf(image, transparent); own >= 0) {
    AssignIndexed(image, picture, transparent, own);
  } else if (image.BitCount() < 8) {
    AssignIndexed(image, picture, transparent, kPaletteEntryCount - 1);
  } else {
    // An 8-bit palette has no free entry, so the picture is Bgr24: first filled with the
    // transparent colour, then covered by the visible pixels.
    picture.Allocate(image.Width(), image.Height(), TPixelFormat::Bgr24);
    picture.FillColor(transparent);
    DrawIconImage(image, 0, 0, picture);
  }
  dest.MoveFrom(picture);
}

void DrawIconImage(const TIconImage& image, int32_t x, int32_t y, TLinearBitmap& canvas) {
  const TPixelFormat format = canvas.PixelFormat();
  if (format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32) RaiseUnsupportedPixelFormat();
  const int32_t size = canvas.PixelSize();
  for (int32_t r = 0; r < image.Height(); ++r) {
    // Positions are computed in 64 bits so that large offsets cannot wrap before the clip tests.
    const int64_t cy = int64_t{y} + image.Height() - 1 - r;
    if (cy < 0 || cy >= canvas.Height()) continue;
    uint8_t* row = canvas.Row(static_cast<int32_t>(cy));
    const uint8_t* source = image.XorRow(r);
    for (int32_t ix = 0; ix < image.Width(); ++ix) {
      const int64_t cx = int64_t{x} + ix;
      if (cx < 0 || cx >= canvas.Width() || image.IsTransparent(ix, r)) continue;
      uint8_t* pixel = row + cx * size;
      switch (image.BitCount()) {
        case 24: PutColor(pixel, ColorAt(source + 3 * ix)); break;
        case 32: {
          const uint8_t alpha = source[4 * ix + 3];
          const TColor color = ColorAt(source + 4 * ix);
          // Alpha 255 copies the colour; any other alpha mixes it with the pixel already on the
          // canvas.
          PutColor(pixel, alpha == 255 ? color : MixColors(color, ColorAt(pixel), alpha, 255));
          break;
        }
        default: PutColor(pixel, image.PaletteColor(image.IndexAt(ix, r))); break;
      }
    }
  }
}

}  // namespace pixtrel

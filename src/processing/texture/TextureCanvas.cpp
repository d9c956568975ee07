/*
 * Converts between a bitmap and a texture canvas. MakeTextureCanvas copies the pixels the mask
 * keeps into the enlarged canvas at offset (Half, Half) and marks them known. StoreTextureCanvas
 * later copies back only the pixels marked filled. Both go through ReadCanvasPixel and
 * WriteCanvasPixel, which translate between 1-, 3- or 4-byte samples and 32-bit canvas values.
 */
#include "processing/texture/TextureCanvas.h"

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

uint32_t ReadCanvasPixel(const uint8_t* pixel, int32_t pixelSize) {
  // One byte goes into blue, green and red, e.g. 0x40 gives 0x404040. Wider pixels give only their
  // first three bytes, so the fourth canvas byte starts at 0.
  if (pixelSize == 1) return pixel[0] * 0x010101u;
  return pixel[0] | (pixel[1] << 8) | (static_cast<uint32_t>(pixel[2]) << 16);
}

void WriteCanvasPixel(uint32_t value, uint8_t* pixel, int32_t pixelSize) {
  pixel[0] = static_cast<uint8_t>(value);
  // An 8-bit pixel takes back only the low (blue) byte, which equals the other two when the value
  // came from an 8-bit image.
  if (pixelSize == 1) return;
  pixel[1] = static_cast<uint8_t>(value >> 8);
  pixel[2] = static_cast<uint8_t>(value >> 16);
}

TTextureCanvas MakeTextureCanvas(const TLinearBitmap& image, const TLinearBitmap& mask, int32_t texelSize) {
  const TPixelFormat format = image.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    throw ELinearBitmap("Unsupported pixel format");
  TTextureCanvas canvas;
  canvas.Half = texelSize / 2;
  // Texel size N adds N - 1 columns and rows, Half on each side; e.g. N = 5 on a 100-wide image
  // gives 104 columns, with the picture at x 2 ... 101.
  canvas.Width = image.Width() + texelSize - 1;
  canvas.Height = image.Height() + texelSize - 1;
  const auto size = static_cast<size_t>(canvas.Width) * static_cast<size_t>(canvas.Height);
  canvas.Pixels.assign(size, 0);
  canvas.State.assign(size, kCanvasUnknown);
  const int32_t pixelSize = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    const uint8_t* maskRow = mask.Row(y);
    const int64_t start = canvas.Index(canvas.Half, y + canvas.Half);
    for (int32_t x = 0; x < image.Width(); ++x) {
      if (maskRow[x] == 0) continue;
      canvas.Pixels[start + x] = ReadCanvasPixel(row + static_cast<ptrdiff_t>(x) * pixelSize, pixelSize);
      canvas.State[start + x] = kCanvasKnown;
    }
  }
  return canvas;
}

void StoreTextureCanvas(const TTextureCanvas& canvas, TLinearBitmap& image, TLinearBitmap& mask) {
  const int32_t pixelSize = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint8_t* row = image.Row(y);
    uint8_t* maskRow = mask.Row(y);
    const int64_t start = canvas.Index(canvas.Half, y + canvas.Half);
    for (int32_t x = 0; x < image.Width(); ++x) {
      // Known pixels are the image's own and are not written back.
      if (canvas.State[start + x] != kCanvasFilled) continue;
      WriteCanvasPixel(canvas.Pixels[start + x], row + static_cast<ptrdiff_t>(x) * pixelSize, pixelSize);
      maskRow[x] = 255;
    }
  }
}

}  // namespace pixtrel

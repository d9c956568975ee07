/*
 * Maps the model's pixel format to a Qt format, allocates a QImage of the same size and copies the
 * bytes row by row. RGB32 rows are then made opaque, and an indexed image gets its palette as the
 * colour table.
 */
#include "app/ui/document/BitmapToQImage.h"

#include <cstring>

#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {
QImage::Format QtFormatOf(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::Indexed8: return QImage::Format_Indexed8;
    case TPixelFormat::Gray16: return QImage::Format_Grayscale16;
    case TPixelFormat::Bgr24: return QImage::Format_BGR888;
    case TPixelFormat::Bgrx32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
  }
}
}  // namespace

QImage BitmapToQImage(const TLinearBitmap& bitmap) {
  const QImage::Format format = QtFormatOf(bitmap.PixelFormat());
  // A pixel format with no Qt counterpart also yields a null image, like an empty bitmap.
  if (!bitmap.HasImage() || format == QImage::Format_Invalid) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), format);
  if (image.isNull()) return image;  // Qt could not allocate it
  // Copying one row at a time is needed because QImage scanlines are padded to 4 bytes. For
  // example, a Bgr24 row 101 pixels wide has 303 bytes of pixels in a 304-byte scanline, and the
  // pad byte is not written.
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.PixelSize());
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uchar* target = image.scanLine(y);
    std::memcpy(target, bitmap.Row(y), rowBytes);
    if (format == QImage::Format_RGB32) {
      // The fourth byte means nothing to the image model; Qt wants it opaque.
      for (int32_t x = 0; x < bitmap.Width(); ++x) target[x * 4 + 3] = 0xFF;
    }
  }
  if (const TPaletteEntry* palette = bitmap.Palette()) {
    QList<QRgb> colors(256);
    // Reads all 256 palette entries, whatever the image uses.
    for (int i = 0; i < 256; ++i) colors[i] = qRgb(palette[i].Red, palette[i].Green, palette[i].Blue);
    image.setColorTable(colors);
  }
  return image;
}

}  // namespace pixtrel

/*
 * Captures and encodes screenshots. GrabScreenRegion picks the screen under the rectangle's
 * top-left corner, or else the primary screen, and returns the pixels as RGB888. EncodeScreenshot
 * writes an image into an in-memory buffer as PNG or JPEG.
 */
#include "Screenshot.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>

namespace zelvik {

QImage GrabScreenRegion(const QRect& rect) {
  QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  // An empty rectangle gives a null image, the same result as having no screen at all.
  if (!screen || rect.isEmpty()) return {};
  // With no window given, grabWindow takes coordinates relative to the screen.
  const QPoint origin = rect.topLeft() - screen->geometry().topLeft();
  const QPixmap pixels = screen->grabWindow(0, origin.x(), origin.y(), rect.width(), rect.height());
  return pixels.toImage().convertToFormat(QImage::Format_RGB888);
}

QByteArray EncodeScreenshot(const QImage& image, ScreenshotFormat format) {
  if (image.isNull()) return {};
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == ScreenshotFormat::Png ? "png" : "jpeg");
  if (format == ScreenshotFormat::Jpeg) writer.setQuality(kScreenshotJpegQuality);
  // Converting first drops any alpha channel, so both formats receive 24-bit pixels. A failed
  // write returns an empty array even if some bytes were already buffered.
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) return {};
  return encoded;
}

}  // namespace zelvik

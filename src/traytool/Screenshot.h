#pragma once
// Screenshots: the screen's pixels under the capture frame, encoded as PNG (encoder defaults) or
// JPEG (quality 70) through Qt's image writers.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

namespace zelvik {

enum class ScreenshotFormat { Png, Jpeg };

constexpr int kScreenshotJpegQuality = 70;

// The pixels of the screen rectangle in global coordinates, as a 24-bit image; a null image when
// no screen shows that place.
QImage GrabScreenRegion(const QRect& rect);

// The encoded file; empty when encoding fails.
QByteArray EncodeScreenshot(const QImage& image, ScreenshotFormat format);

}  // namespace zelvik

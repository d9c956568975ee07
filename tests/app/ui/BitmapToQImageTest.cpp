// The conversion from the image model to Qt's image keeps every pixel of each format.
#include <gtest/gtest.h>

#include "app/ui/document/BitmapToQImage.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

// Fills pixel byte i of row y with a pattern that differs per row, column and channel.
TLinearBitmap Patterned(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap bitmap(width, height, format);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < width * bitmap.PixelSize(); ++i) row[i] = static_cast<uint8_t>(y * 37 + i * 11);
  }
  return bitmap;
}

TEST(BitmapToQImageTest, EveryFormatKeepsItsPixels) {
  // Odd widths give padded rows in both models.
  const TLinearBitmap color = Patterned(5, 3, TPixelFormat::Bgr24);
  const QImage colorImage = BitmapToQImage(color);
  ASSERT_EQ(colorImage.size(), QSize(5, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = color.Row(y) + x * 3;
      EXPECT_EQ(colorImage.pixel(x, y), qRgb(p[2], p[1], p[0])) << x << "," << y;
    }

  TLinearBitmap padded = Patterned(3, 2, TPixelFormat::Bgrx32);
  const QImage paddedImage = BitmapToQImage(padded);
  const uint8_t* p = padded.Row(1) + 2 * 4;
  EXPECT_EQ(paddedImage.pixel(2, 1), qRgb(p[2], p[1], p[0]));
  EXPECT_EQ(qAlpha(paddedImage.pixel(2, 1)), 255);

  TLinearBitmap indexed = Patterned(3, 2, TPixelFormat::Indexed8);
  for (int i = 0; i < 256; ++i)
    indexed.Palette()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
  const QImage indexedImage = BitmapToQImage(indexed);
  const uint8_t index = indexed.Row(1)[2];
  EXPECT_EQ(indexedImage.pixel(2, 1), qRgb(index / 2, 255 - index, index));

  const TLinearBitmap gray = Patterned(3, 2, TPixelFormat::Gray16);
  const QImage grayImage = BitmapToQImage(gray);
  ASSERT_EQ(grayImage.format(), QImage::Format_Grayscale16);
  const auto* grayRow = reinterpret_cast<const uint16_t*>(grayImage.constScanLine(1));
  EXPECT_EQ(grayRow[2], gray.Row(1)[4] | (gray.Row(1)[5] << 8));

  EXPECT_TRUE(BitmapToQImage(TLinearBitmap()).isNull());
}

}  // namespace
}  // namespace pixtrel

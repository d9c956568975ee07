/*
 * Checks that images survive encoding to, and decoding from, every clipboard image MIME type, and
 * that a BMP written by another program decodes to its known pixels. It also checks that unknown
 * types, empty data, truncated data and an inflated BMP height are refused with a message. SetUp
 * calls BitmapLoaders() so that the readers and writers are registered before any encode or
 * decode.
 */
#include "app/document/ImageClipboard.h"

#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::RandomImage;
using testing::SameImage;

class ImageClipboard : public ::testing::Test {
protected:
  void SetUp() override { BitmapLoaders(); }
};

TEST_F(ImageClipboard, ImagesRoundTripThroughBothFormats) {
  // Both a 24-bit colour image and an 8-bit indexed image are tried, so the round trip must keep
  // the palette as well as the pixels. At 13 pixels wide, a Bgr24 row is 39 bytes, which is not a
  // multiple of four.
  for (TPixelFormat format : {TPixelFormat::Bgr24, TPixelFormat::Indexed8}) {
    const TLinearBitmap image = RandomImage(13, 7, format, 3);
    for (const char* mimeType : kClipboardImageMimeTypes) {
      // Puts the MIME type into any failure message, because one loop covers all the types.
      SCOPED_TRACE(mimeType);
      const std::vector<uint8_t> bytes = EncodeClipboardImage(image, mimeType);
      const TLinearBitmap back = DecodeClipboardImage(mimeType, bytes.data(), bytes.size());
      EXPECT_TRUE(SameImage(back, image));
    }
  }
}

TEST_F(ImageClipboard, ABmpFileFromAnotherProgramIsRead) {
  const std::vector<uint8_t> bytes = testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/app/colour.bmp");
  const TLinearBitmap image = DecodeClipboardImage(kBmpMimeType, bytes.data(), bytes.size());
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(image.Width(), 8);
  EXPECT_EQ(image.Height(), 6);
  const uint8_t* topLeft = image.Row(0);
  // Row bytes are stored in blue, green, red order, so the triple is read back to front to compare
  // as red, green, blue.
  EXPECT_EQ((std::vector<int>{topLeft[2], topLeft[1], topLeft[0]}), (std::vector<int>{10, 220, 90}));
}

TEST_F(ImageClipboard, ForeignOrMalformedDataIsRefused) {
  const std::vector<uint8_t> png = EncodeClipboardImage(RandomImage(40, 30, TPixelFormat::Bgr24, 4), kPngMimeType);
  std::vector<uint8_t> bmp = EncodeClipboardImage(RandomImage(40, 30, TPixelFormat::Bgr24, 5), kBmpMimeType);
  EXPECT_EQ(MessageOf([&] { DecodeClipboardImage("image/gif", png.data(), png.size()); }),
            "Unsupported clipboard format");
  // A zero length is refused with the same message as an unknown type.
  EXPECT_EQ(MessageOf([&] { DecodeClipboardImage(kPngMimeType, png.data(), 0); }), "Unsupported clipboard format");
  // Cut short, and a header claiming far more rows than the payload holds: the reader refuses.
  EXPECT_NE(MessageOf([&] { DecodeClipboardImage(kPngMimeType, png.data(), png.size() / 2); }), "");
  bmp[24] = 0xFF;  // height 0x00FF001E: millions of rows in a few kilobytes
  EXPECT_NE(MessageOf([&] { DecodeClipboardImage(kBmpMimeType, bmp.data(), bmp.size()); }), "");
  // Twenty bytes end inside the BMP headers, before the image dimensions are complete.
  EXPECT_NE(MessageOf([&] { DecodeClipboardImage(kBmpMimeType, bmp.data(), 20); }), "");
}

}  // namespace
}  // namespace pixtrel

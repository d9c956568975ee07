// The bitmap software interpolation prints: a colour palette image is blended from a 24-bit copy
// (interpolating indices would mix unrelated colours), a grey one keeps its format.
#include "app/print/PrintSource.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"

namespace pixtrel {
namespace {

TEST(PrintSourceTest, PaletteImagesBlendInColourGreyOnesStayGrey) {
  TLinearBitmap palette(2, 1, TPixelFormat::Indexed8);
  palette.Palette()[1] = {0, 0, 255};  // red
  palette.Palette()[2] = {255, 0, 0};  // blue
  palette.Row(0)[0] = 1;
  palette.Row(0)[1] = 2;
  ASSERT_FALSE(palette.IsGrayScale());
  const TLinearBitmap colour = ResizedForPrint(palette, {8, 1});
  ASSERT_EQ(colour.PixelFormat(), TPixelFormat::Bgr24);
  ASSERT_EQ(colour.Width(), 8);
  const uint8_t* middle = colour.Row(0) + 3 * 4;
  EXPECT_GT(middle[0], 0);  // a mix of red and blue, not one palette entry or the other
  EXPECT_LT(middle[0], 255);
  EXPECT_GT(middle[2], 0);
  EXPECT_LT(middle[2], 255);

  TLinearBitmap grey(2, 1, TPixelFormat::Indexed8);
  grey.Row(0)[0] = 0;
  grey.Row(0)[1] = 200;
  const TLinearBitmap resized = ResizedForPrint(grey, {8, 2});
  EXPECT_EQ(resized.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(resized.Height(), 2);
  EXPECT_GT(resized.Row(0)[4], 0);
  EXPECT_LT(resized.Row(0)[4], 200);
}

TEST(PrintSourceTest, SizesABitmapCannotHaveAreRefused) {
  const TLinearBitmap image(2, 2, TPixelFormat::Bgr24);
  for (const TPrintedSize size : {TPrintedSize{0, 5}, TPrintedSize{5, -1}, TPrintedSize{int64_t{1} << 32, 5}})
    EXPECT_THROW(ResizedForPrint(image, size), ELinearBitmap) << size.width << "x" << size.height;
}

}  // namespace
}  // namespace pixtrel

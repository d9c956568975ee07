// Caption and status bar texts.
#include <gtest/gtest.h>

#include "app/operations/handlers/ImageKind.h"
#include "app/view/StatusTexts.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

// The size is inclusive, so 10..109 gives 100 and 20..69 gives 50. The diagonal runs between the
// corners: sqrt(99² + 49²) ≈ 110.5 at atan(49/99) ≈ 26.3°, negative because y grows downwards. A
// default rectangle and one with negative coordinates give no text.
TEST(StatusTexts, SelectionText) {
  const struct {
    TSelectionRect rect;
    const char* text;
  } cases[] = {
      {{10, 20, 109, 69}, "(10,20) -> (109,69)    100 x 50    W/H=2.00    Diagonal: len=110.5; ang=-26.3\u00B0"},
      // During a drag upwards to the right the angle is positive.
      {{0, 30, 30, 0}, "(0,30) -> (30,0)    31 x 31    W/H=1.00    Diagonal: len=42.4; ang=45.0\u00B0"},
      {{5, 5, 5, 7}, "(5,5) -> (5,7)    1 x 3    W/H=0.33    Diagonal: len=2.0; ang=-90.0\u00B0"},
      {{}, ""},
      {{-2, 0, -1, -1}, ""},
  };
  // Each case is formatted on its own, so a failure shows the rectangle's expected and actual
  // text.
  for (const auto& c : cases) EXPECT_EQ(SelectionStatusText(c.rect), c.text);
}

// Position text appears only inside the 4 x 3 image: x = 4 is one past the right edge and x = -1
// lies left of it, and both give empty strings. A palette image reads its palette entry, and the
// expected text lists that entry's three values in reverse order as r, g, b.
TEST(StatusTexts, PositionTextInsideTheImageOnly) {
  TLinearBitmap color(4, 3, TPixelFormat::Bgr24);
  color.FillColor(MakeColor(10, 20, 30));
  EXPECT_EQ(PositionStatusText(color, kKindColorImage, {3, 2}), "3;2   r:10 g:20 b:30");
  EXPECT_EQ(PositionStatusText(color, kKindColorImage, {4, 2}), "");
  EXPECT_EQ(PositionStatusText(color, kKindColorImage, {-1, 0}), "");
  TLinearBitmap gray(4, 3, TPixelFormat::Indexed8);
  gray.Fill(77);
  EXPECT_EQ(PositionStatusText(gray, kKindGrayImage, {0, 0}), "0;0   g:77");
  gray.Palette()[77] = {1, 2, 3};
  EXPECT_EQ(PixelText(gray, kKindPaletteImage, {1, 1}), "r:3 g:2 b:1");
  EXPECT_EQ(SizeStatusText(4, 3), "4 x 3");
}

// The caption keeps only the file name after the last '/', writes zoom -2 as [1:2] and 16 as
// [16:1], and ends with the kind's text.
TEST(StatusTexts, CaptionShowsNameScaleAndKind) {
  EXPECT_EQ(WindowCaption("/home/u/pics/cat.png", -2, kKindColorImage), "cat.png [1:2] 24 bit");
  EXPECT_EQ(WindowCaption("New0001", 16, kKindGrayImage), "New0001 [16:1] Grayscale");
  EXPECT_EQ(WindowCaption("a.bmp", 1, kKindPaletteImage), "a.bmp [1:1] 256 colors");
}

}  // namespace
}  // namespace pixtrel

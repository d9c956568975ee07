/*
 * Runs PasteToSelection on small black documents, checking where the pasted pixels land, what
 * becomes the selection and what goes into the undo history. The first case starts without a
 * selection, so the first paste only places a rectangle; the second pastes through a hand-built
 * mask.
 */
#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/PasteToSelection.h"
#include "app/document/UndoList.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

// All-zero 24-bit image, so any pasted pixel stands out against a colour of 0.
TLinearBitmap Black(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  image.Fill(0);
  return image;
}

TEST(PasteToSelection, WithoutARectangleTheFirstPasteOnlyMakesOne) {
  TUndoList list;
  TImageDocument document(list, Black(10, 8), "a.png");
  const int32_t changes = document.ChangeCount();
  const TLinearBitmap pasted = RandomImage(4, 3, TPixelFormat::Bgr24, 9);
  // The view starts at (8, 7): the rectangle moves left and up to fit.
  EXPECT_EQ(PasteToSelection(document, {pasted, {}}, {8, 7}, 1), TPasteResult::RectangleMade);
  // Bounds are inclusive: left 6 to right 9 is the pasted width of 4, and top 5 to bottom 7 its
  // height of 3; placed at (8, 7) it would end at (11, 9), past the 10 x 8 image.
  const TSelectionRect rect = document.Selection();
  EXPECT_EQ(rect.left, 6);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.right, 9);
  EXPECT_EQ(rect.bottom, 7);
  EXPECT_EQ(list.UndoCount(), 0u);
  EXPECT_EQ(document.Image().GetPixelColor(9, 7), 0u);

  // The same call again, now that a rectangle exists: the pixels are copied into it and one named
  // undo step is added.
  EXPECT_EQ(PasteToSelection(document, {pasted, {}}, {8, 7}, 1), TPasteResult::Pasted);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(document.Image().GetPixelColor(6 + x, 5 + y), pasted.GetPixelColor(x, y));
  EXPECT_EQ(document.Image().GetPixelColor(5, 5), 0u);
  EXPECT_EQ(list.UndoName(), "Paste to selection");
  EXPECT_EQ(document.ChangeCount(), changes + 1);

  // An empty clipboard image is rejected with an error message.
  EXPECT_EQ(testing::MessageOf([&] { PasteToSelection(document, {}, {0, 0}, 1); }), "Unsupported clipboard format");
}

// A mask selection: the pasted image goes into the mask's bounds, but only where the mask is
// set; the part pasted stays the selection.
TEST(PasteToSelection, ThroughAMaskSelectionOnlyTheMaskedPixelsChange) {
  TUndoList list;
  TImageDocument document(list, Black(6, 6), "a.png");
  TLinearBitmap& mask = document.GetSelectionMask();
  for (int32_t y = 1; y <= 3; ++y)
    for (int32_t x = 1; x <= 3; ++x) mask.Row(y)[x] = 255;
  // A hole in the mask at (2, 2): it must stay black and unselected after the paste.
  mask.Row(2)[2] = 0;
  document.SelectMask();
  TLinearBitmap white(3, 3, TPixelFormat::Bgr24);
  white.Fill(255);
  EXPECT_EQ(PasteToSelection(document, {white, {}}, {0, 0}, 1), TPasteResult::Pasted);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool pasted = x >= 1 && x <= 3 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(document.Image().GetPixelColor(x, y), pasted ? 0xFFFFFFu : 0u) << x << "," << y;
      EXPECT_EQ(document.GetSelectionMask().Row(y)[x], pasted ? 255 : 0) << x << "," << y;
    }
  EXPECT_TRUE(document.HasMaskSelection());
}

}  // namespace
}  // namespace pixtrel

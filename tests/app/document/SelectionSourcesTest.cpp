/*
 * Tests selection commands that draw on or fill around the selection. SelectFromImage turns a
 * same-size 8-bit image into a mask selection, and ClearOutsideSelection paints the unselected
 * pixels.
 */
#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoList.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

TEST(SelectionSources, BrightPartsOfAnImageOfTheSameSizeBecomeTheSelection) {
  TUndoList list;
  TImageDocument document(list, RandomImage(4, 2, TPixelFormat::Bgr24, 1), "a.png");
  TLinearBitmap source(4, 2, TPixelFormat::Indexed8);
  const uint8_t levels[2][4] = {{0, 127, 128, 255}, {200, 10, 127, 130}};
  for (int32_t y = 0; y < 2; ++y) std::copy_n(levels[y], 4, source.Row(y));
  SelectFromImage(document, source);
  ASSERT_TRUE(document.HasMaskSelection());
  // The threshold lies between 127 and 128: 127 and below become 0, and 128 and above become 255.
  const uint8_t expected[2][4] = {{0, 0, 255, 255}, {255, 0, 0, 255}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(document.GetSelectionMask().Row(y)[x], expected[y][x]);
  // Selecting from an image records no undo step.
  EXPECT_EQ(list.UndoCount(), 0u);

  document.SetSelection(TSelectionRect{0, 0, 1, 1});
  for (const TLinearBitmap& wrong :
       {TLinearBitmap(4, 3, TPixelFormat::Indexed8), TLinearBitmap(4, 2, TPixelFormat::Bgr24)})
    EXPECT_EQ(testing::MessageOf([&] { SelectFromImage(document, wrong); }), "Not a black-and-white image");
  EXPECT_TRUE(document.HasRectangleSelection());
}

TEST(SelectionSources, ClearOutsideFillsWhatTheSelectionLeavesOut) {
  TUndoList list;
  const TLinearBitmap original = RandomImage(5, 4, TPixelFormat::Bgr24, 2);
  TImageDocument document(list, original, "a.png");
  // With nothing selected the command does nothing and records nothing.
  ClearOutsideSelection(document, 0x00FF00);  // no selection: nothing
  EXPECT_EQ(list.UndoCount(), 0u);
  document.SetSelection(TSelectionRect{1, 1, 3, 2});
  ClearOutsideSelection(document, 0x00FF00);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      // The rectangle 1..3 x 1..2 is inclusive; every pixel outside it takes the fill value.
      const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
      EXPECT_EQ(document.Image().GetPixelColor(x, y), inside ? original.GetPixelColor(x, y) : 0x00FF00u);
    }
  EXPECT_EQ(list.UndoName(), "Clear outside selection");
}

}  // namespace
}  // namespace pixtrel

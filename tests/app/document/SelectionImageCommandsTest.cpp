// Crop with a free-form selection and with an empty one (the rectangle case is checked against
// ImageMagick in the shell's tests).
#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/SelectionImageCommands.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

TEST(SelectionImageCommands, CropToAMaskKeepsItsBoundingBoxAndUndoes) {
  TUndoList list;
  const TLinearBitmap original = RandomImage(7, 6, TPixelFormat::Bgr24, 3);
  TImageDocument document(list, original, "a.png");
  document.MarkLoaded();
  document.SelectMask();
  TLinearBitmap& mask = document.GetSelectionMask();
  mask.Row(1)[4] = 255;  // the box is columns 2..4, rows 1..3
  mask.Row(3)[2] = 40;
  CropToSelection(document);

  const TLinearBitmap& cropped = document.Image();
  ASSERT_EQ(cropped.Width(), 3);
  ASSERT_EQ(cropped.Height(), 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3 * 3; ++x) ASSERT_EQ(cropped.Row(y)[x], original.Row(y + 1)[2 * 3 + x]) << x << "," << y;
  EXPECT_FALSE(document.HasSelection());
  EXPECT_EQ(document.ChangeCount(), 1);
  UndoCommand(document);
  EXPECT_EQ(document.Image().Width(), 7);
  EXPECT_EQ(document.Image().Height(), 6);
}

TEST(SelectionImageCommands, CropWithoutAnythingSelectedChangesNothing) {
  TUndoList list;
  TImageDocument document(list, RandomImage(5, 4, TPixelFormat::Bgr24, 4), "a.png");
  document.MarkLoaded();
  CropToSelection(document);  // no selection
  document.SelectMask();      // an empty mask
  CropToSelection(document);
  EXPECT_EQ(document.Image().Width(), 5);
  EXPECT_EQ(list.UndoCount(), 0);
  EXPECT_EQ(document.ChangeCount(), 0);
}

}  // namespace
}  // namespace pixtrel

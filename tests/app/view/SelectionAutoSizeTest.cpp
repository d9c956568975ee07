// "Auto shrink selection" and "Auto grow selection" on rectangles.
#include <gtest/gtest.h>

#include "app/view/SelectionAutoSize.h"
#include "app/view/SelectionKinds.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

void ExpectRect(const TSelectionRect& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EXPECT_EQ(s.left, left);
  EXPECT_EQ(s.top, top);
  EXPECT_EQ(s.right, right);
  EXPECT_EQ(s.bottom, bottom);
}

// A 40 x 30 grey image: a border of Level 10, and a 100-level block at (Left, Top)-(Right, Bottom).
TLinearBitmap FramedImage(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TLinearBitmap image(40, 30, TPixelFormat::Indexed8);
  image.Fill(10);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) image.RowAddress(y)[x] = 100;
  return image;
}

TEST(AutoShrink, UniformSelectionShrinksByOnePixelOnEachSide) {
  TLinearBitmap image(40, 30, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(30, 60, 90));
  ExpectRect(AutoShrinkSelection({5, 6, 25, 20}, image), 6, 7, 24, 19);
}

TEST(AutoShrink, UniformBordersAreCutAway) {
  const TLinearBitmap image = FramedImage(12, 8, 30, 20);
  ExpectRect(AutoShrinkSelection({2, 3, 35, 25}, image), 12, 8, 30, 20);
  // Without a selection the whole image is examined.
  ExpectRect(AutoShrinkSelection({}, image), 12, 8, 30, 20);
}

TEST(AutoShrink, SmallDifferencesDoNotStopTheScan) {
  TLinearBitmap image = FramedImage(12, 8, 30, 20);
  for (int32_t y = 0; y < 30; ++y) image.RowAddress(y)[5] = 11;  // a column of mean 11 next to 10
  ExpectRect(AutoShrinkSelection({0, 0, 39, 29}, image), 12, 8, 30, 20);
}

TEST(AutoShrink, SmallOrMeetingRectanglesStay) {
  TLinearBitmap image(40, 30, TPixelFormat::Bgr24);
  image.FillColor(0);
  ExpectRect(AutoShrinkSelection({1, 1, 4, 20}, image), 1, 1, 4, 20);  // 4 wide
  // Left half dark, right half light: both scans stop at the middle, so they would cross.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 20; x < 40; ++x) image.SetPixelColor(x, y, MakeColor(200, 200, 200));
  ExpectRect(AutoShrinkSelection({10, 2, 29, 27}, image), 10, 3, 29, 26);
}

TEST(AutoGrow, GrowsByOneClampedToTheImage) {
  ExpectRect(AutoGrowSelection({5, 0, 38, 20}, 40, 30), 4, 0, 39, 21);
  ExpectRect(AutoGrowSelection({}, 40, 30), 0, 0, 39, 29);
}

TEST(AutoSize, MaskSelectionsAndEmptyImagesAreLeftAlone) {
  const TSelectionRect mask{kMaskSelection, 0, -1, -1};
  TLinearBitmap image(10, 10, TPixelFormat::Bgr24);
  image.Fill(0);
  EXPECT_EQ(AutoShrinkSelection(mask, image).left, kMaskSelection);
  EXPECT_EQ(AutoGrowSelection(mask, 10, 10).left, kMaskSelection);
  EXPECT_EQ(AutoShrinkSelection({}, TLinearBitmap()).left, kNoSelection);
  EXPECT_EQ(AutoGrowSelection({}, 0, 0).left, kNoSelection);
}

}  // namespace
}  // namespace pixtrel

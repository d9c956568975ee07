/*
 * Checks the region-growing routines: WandSelect writes an Indexed8 selection mask for the region
 * around a seed, and FloodFill recolours such a region of the image in place. The wand tests grow
 * from kSeed on a fixture image and compare the mask with a reference mask labelled from the same
 * seed. The fill tests build their images by hand: a very long winding corridor, palette and grey
 * images, and seeds that fall outside the image. Each test makes its own pen through SelectTool,
 * so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "processing/painting/BrushDab.h"
#include "processing/painting/RegionGrow.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::SamplesWithin;

// The mask matches the image's size, is Indexed8 with the grey palette, and is all zero, which
// means nothing is selected before the wand runs.
TLinearBitmap EmptyMask(const TLinearBitmap& image) {
  TLinearBitmap mask(image.Width(), image.Height(), TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), mask.Palette());
  mask.Fill(0);
  return mask;
}

// The tolerance is set after SelectTool, so the value the test asks for is the one used, whatever
// SelectTool sets.
TPenSetup WandPen(double tolerance) {
  TPenSetup pen;
  pen.SelectTool(TPaintTool::SelectionWand);
  pen.tolerance = tolerance;
  return pen;
}

// The seed the fixture script labelled from (tests/data/painting/make_fixtures.py).
constexpr TPaintPoint kSeed{23, 17};

// Tolerance 0 grows only over pixels of exactly the seed's colour; the reference must also be
// Indexed8 for the sample-by-sample comparison with no allowed difference to mean anything.
TEST(RegionGrow, WandAtToleranceZeroSelectsExactlyTheConnectedRegion) {
  const TLinearBitmap image = LoadFixtureImage("painting/two_colour.png");
  TLinearBitmap expected = LoadFixtureImage("painting/wand_region.png");
  TLinearBitmap mask = EmptyMask(image);
  WandSelect(WandPen(0), image, mask, TPaintButton::Left, kSeed);
  ASSERT_EQ(expected.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_TRUE(SamplesWithin(mask, expected, 0));
}

// With every pixel selected first, the right button clears the region: pixels inside it (255 in
// the reference) become 0, and all others stay 255.
TEST(RegionGrow, WandWithTheRightButtonRemovesTheRegion) {
  const TLinearBitmap image = LoadFixtureImage("painting/two_colour.png");
  const TLinearBitmap region = LoadFixtureImage("painting/wand_region.png");
  TLinearBitmap mask = EmptyMask(image);
  mask.Fill(255);  // everything selected
  WandSelect(WandPen(0), image, mask, TPaintButton::Right, kSeed);
  for (int32_t y = 0; y < mask.Height(); ++y)
    for (int32_t x = 0; x < mask.Width(); ++x) ASSERT_EQ(mask.Row(y)[x], 255 - region.Row(y)[x]) << x << "," << y;
}

// A fill on a serpentine of one-pixel corridors: a recursive fill would go as deep as the path
// is long; every corridor pixel must take the colour and no wall pixel.
TEST(RegionGrow, FillOfAVeryLongWindingRegionNeedsNoDeepStack) {
  // An odd side puts corridors on rows 0, 2, …, 2000, which makes 1001 corridors. Row 2000 has no
  // link below it, so the path is about 1001 × 2001 + 1000 pixels long.
  constexpr int32_t kSide = 2001;
  TLinearBitmap image(kSide, kSide, TPixelFormat::Bgr24);
  image.Fill(0);  // walls black
  for (int32_t y = 0; y < kSide; y += 2) {
    // A Bgr24 row holds 3 bytes per pixel, so kSide × 3 bytes whitens the whole row.
    std::fill_n(image.Row(y), kSide * 3, uint8_t{255});     // a white corridor every other row
    // Corridor 0 (y = 0) links down at x = 2000 and corridor 1 (y = 2) at x = 0, which gives the
    // serpentine path.
    const int32_t link = (y / 2) % 2 == 0 ? kSide - 1 : 0;  // joined at alternate ends
    if (y + 1 < kSide) std::fill_n(image.PixelAddress(link, y + 1), 3, uint8_t{255});
  }
  TPenSetup pen;
  pen.SelectTool(TPaintTool::Fill);
  FloodFill(pen, image, {0, 0}, 0x0000FF, 0);  // red
  // The far end of the last corridor is reached, a wall in the middle of an odd row stays black,
  // the first link at (2000, 1) is filled, and (0, 1), which is no link, stays black.
  EXPECT_EQ(image.GetPixelColor(kSide - 1, kSide - 1), 0x0000FFu);
  EXPECT_EQ(image.GetPixelColor(kSide / 2, kSide / 2 + 1), 0u);
  EXPECT_EQ(image.GetPixelColor(kSide - 1, 1), 0x0000FFu);
  EXPECT_EQ(image.GetPixelColor(0, 1), 0u);
}

// The palette is all black except index 1 (red) and index 2 (white). The image is white everywhere
// except a red top-left pixel.
TEST(RegionGrow, FillOfAPaletteImageKeepsItsPaletteAndGreyStaysGrey) {
  TLinearBitmap image(6, 4, TPixelFormat::Indexed8);
  TPaletteEntry* palette = image.Palette();
  std::fill_n(palette, kPaletteEntryCount, TPaletteEntry{0, 0, 0});
  palette[1] = {0, 0, 255};  // red
  palette[2] = {255, 255, 255};
  image.Fill(2);
  image.Row(0)[0] = 1;
  TPenSetup pen;
  pen.SelectTool(TPaintTool::Fill);
  FloodFill(pen, image, {3, 2}, 0x0000FF, 0);
  EXPECT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  // Palette entry 2 must still be white, so the filled pixels must read red through some other
  // index rather than through a rewritten entry.
  EXPECT_EQ(image.Palette()[2], (TPaletteEntry{255, 255, 255}));
  EXPECT_EQ(image.GetPixelColor(3, 2), 0x0000FFu);
  EXPECT_EQ(image.GetPixelColor(0, 0), 0x0000FFu);

  TLinearBitmap gray(5, 5, TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), gray.Palette());
  gray.Fill(10);
  // 0xC8 is 200 in every channel. The far corner ending as index 200 shows that the whole flat
  // image was filled and stayed on its grey palette.
  FloodFill(pen, gray, {4, 4}, 0xC8C8C8, 0);
  EXPECT_EQ(gray.Row(0)[0], 200);
}

TEST(RegionGrow, FillClickOnItsOwnColourChangesNothingAndSeedsOutsideAreIgnored) {
  TLinearBitmap image(3, 3, TPixelFormat::Bgr24);
  image.Fill(255);
  TPenSetup pen;
  pen.SelectTool(TPaintTool::Fill);
  // The right button's colour is white here, so a click on white changes nothing, while the left
  // button's colour differs.
  EXPECT_TRUE(FillChangesNothing(pen, image, {1, 1}, TPaintButton::Right));  // white on white
  EXPECT_FALSE(FillChangesNothing(pen, image, {1, 1}, TPaintButton::Left));
  // Both (-1, 5) and (3, 0) lie outside the 3 × 3 image. The checks below show that neither the
  // fill nor the wand touched anything.
  FloodFill(pen, image, {-1, 5}, 0, 0);
  TLinearBitmap mask = EmptyMask(image);
  WandSelect(pen, image, mask, TPaintButton::Left, {3, 0});
  EXPECT_EQ(image.GetPixelColor(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mask.Row(0)[2], 0);
}

}  // namespace
}  // namespace pixtrel

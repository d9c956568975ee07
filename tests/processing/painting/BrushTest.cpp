#include <gtest/gtest.h>

#include <algorithm>

#include "base/Exceptions.h"
#include "processing/painting/BrushDab.h"
#include "processing/painting/PenSetup.h"

namespace pixtrel {
namespace {

TLinearBitmap WhiteImage(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  image.Fill(255);
  return image;
}

bool HasPoint(const TPenSetup& pen, int32_t dx, int32_t dy) {
  return std::any_of(pen.footprint.begin(), pen.footprint.end(),
                     [&](const TBrushPoint& p) { return p.dx == dx && p.dy == dy; });
}

TEST(Brush, SizeOneIsTheCentrePixelWithoutOutline) {
  TPenSetup pen;
  pen.SetSize(1);
  ASSERT_EQ(pen.footprint.size(), 1u);
  EXPECT_EQ(pen.footprint[0].dx, 0);
  EXPECT_EQ(pen.footprint[0].dy, 0);
  EXPECT_TRUE(pen.outline.empty());
  EXPECT_EQ(pen.feather, 0);  // kept below the size
}

TEST(Brush, RoundFootprintIsADiscAndSquareOneASquare) {
  TPenSetup pen;  // size 11, round
  EXPECT_TRUE(HasPoint(pen, 6, 0) && HasPoint(pen, 0, -6) && HasPoint(pen, -6, 0) && HasPoint(pen, 0, 6));
  EXPECT_TRUE(HasPoint(pen, 3, 3));
  EXPECT_FALSE(HasPoint(pen, 5, 5));
  EXPECT_FALSE(HasPoint(pen, 6, 6));
  pen.shape = TBrushShape::Square;
  pen.SetSize(4);  // corners (-2, -2) and (1, 1)
  EXPECT_EQ(pen.footprint.size(), 16u);
  EXPECT_TRUE(HasPoint(pen, -2, -2) && HasPoint(pen, 1, 1));
  EXPECT_FALSE(HasPoint(pen, 2, 0));
}

// Size 11, feather 3, magenta on white at the centre of the row: the green channel shows how
// much of the white each pixel kept. Weight = 256 - round(256 (d + 1) / 4) with d = 5.5 - |dx|
// (0, 32, 96, 160, 192 from the centre out); green = (w x 255 + 128) div 256.
TEST(Brush, FeatheredPenKeepsThePartsOfTheOldPixelNearTheEdge) {
  TPenSetup pen;
  TLinearBitmap image = WhiteImage(21, 3);
  Dab(pen, image, {10, 1}, TPaintButton::Left);
  const struct {
    int32_t dx;
    uint8_t green;
  } cases[] = {{0, 0}, {2, 0}, {3, 32}, {4, 96}, {5, 159}, {6, 191}, {7, 255}};
  for (const auto& c : cases) {
    for (const int32_t x : {10 + c.dx, 10 - c.dx}) {
      const TColor color = image.GetPixelColor(x, 1);
      EXPECT_EQ(GreenOf(color), c.green) << "dx " << c.dx;
      EXPECT_EQ(RedOf(color), 255);
    }
  }
}

TEST(Brush, ChoosingFillOrWandResetsToAHardOnePixelBrush) {
  for (const TPaintTool tool : {TPaintTool::Fill, TPaintTool::SelectionWand}) {
    TPenSetup pen;
    pen.SelectTool(tool);
    EXPECT_EQ(pen.size, 1);
    EXPECT_EQ(pen.feather, 0);
    EXPECT_EQ(pen.footprint.size(), 1u);
  }
  TPenSetup pen;
  pen.SelectTool(TPaintTool::Smooth);
  EXPECT_EQ(pen.size, 11);
}

TEST(Brush, StrokeStartsOneStepAfterItsStartAndClipsAtTheEdge) {
  TPenSetup pen;
  pen.SetSize(1);
  TLinearBitmap image = WhiteImage(10, 2);
  Stroke(pen, image, {0, 0}, {9, 0}, TPaintButton::Middle, false);  // black
  EXPECT_EQ(image.GetPixelColor(0, 0), 0xFFFFFFu);
  for (int32_t x = 1; x < 10; ++x) EXPECT_EQ(image.GetPixelColor(x, 0), 0u) << x;
  EXPECT_EQ(image.GetPixelColor(5, 1), 0xFFFFFFu);

  pen.feather = 0;
  pen.SetSize(5);
  TLinearBitmap edge = WhiteImage(8, 8);
  Stroke(pen, edge, {0, 0}, {7, 7}, TPaintButton::Middle, false);  // half the brush is outside
  EXPECT_EQ(edge.GetPixelColor(7, 7), 0u);
  EXPECT_EQ(edge.GetPixelColor(7, 0), 0xFFFFFFu);
}

TEST(Brush, LargestBrushOnAOnePixelImage) {
  TPenSetup pen;
  pen.SetSize(511);
  pen.SetFeather(100);
  TLinearBitmap image = WhiteImage(1, 1);
  for (const TPaintTool tool : {TPaintTool::Pen, TPaintTool::Smooth, TPaintTool::Sharpen, TPaintTool::Push}) {
    pen.tool = tool;
    Dab(pen, image, {0, 0}, TPaintButton::Middle);
    Stroke(pen, image, {0, 0}, {5, 5}, TPaintButton::Middle, false);
  }
  EXPECT_EQ(image.GetPixelColor(0, 0), 0u);  // the pen's centre replaces the pixel
  pen.tool = TPaintTool::Fill;
  Dab(pen, image, {0, 0}, TPaintButton::Right);
  EXPECT_EQ(image.GetPixelColor(0, 0), 0xFFFFFFu);
}

// 3 x 3, centre 100, the rest 50, one-pixel brush: smooth gives round(500 / 9) = 56; sharpen
// with s = 8 gives (16 x 100 - 8 x 50) / 8 = 150, and clamps where it overshoots.
TEST(Brush, SmoothAndSharpenUseTheThreeByThreeNeighbourhood) {
  const struct {
    TPaintTool tool;
    uint8_t centre, expected;
  } cases[] = {{TPaintTool::Smooth, 100, 56}, {TPaintTool::Sharpen, 100, 150}, {TPaintTool::Sharpen, 250, 255}};
  for (const auto& c : cases) {
    TLinearBitmap image(3, 3, TPixelFormat::Bgr24);
    image.Fill(50);
    image.SetPixelColor(1, 1, MakeColor(c.centre, c.centre, c.centre));
    TPenSetup pen;
    pen.SetSize(1);
    pen.tool = c.tool;
    Dab(pen, image, {1, 1}, TPaintButton::Left);
    EXPECT_EQ(RedOf(image.GetPixelColor(1, 1)), c.expected) << static_cast<int>(c.tool);
    EXPECT_EQ(RedOf(image.GetPixelColor(0, 0)), 50);
  }
}

TEST(Brush, CloneReadsTheSnapshotOfAnotherImageAndNeedsASource) {
  TPenSetup pen;
  pen.SetSize(1);
  pen.tool = TPaintTool::Clone;
  TLinearBitmap target = WhiteImage(4, 4);
  EXPECT_THROW(Dab(pen, target, {1, 1}, TPaintButton::Left), Exception);
  TLinearBitmap source = WhiteImage(4, 4);
  source.SetPixelColor(2, 2, 0x123456);
  pen.TakeSnapshot(source);
  source.SetPixelColor(2, 2, 0x000000);  // changed after the source was set: not what is cloned
  pen.cloneState = 2;
  pen.cloneOffset = {1, 1};
  Dab(pen, target, {1, 1}, TPaintButton::Left);
  EXPECT_EQ(target.GetPixelColor(1, 1), 0x123456u);
}

// A long stroke on a grey image paints in 24 bits and comes back as grey with its palette;
// magenta becomes (255 + 0 + 255) div 3, which is also the grey ramp's nearest entry.
TEST(Brush, LongStrokeOnAGreyImageStaysGrey) {
  TLinearBitmap image(40, 40, TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
  image.Fill(255);
  TPenSetup pen;
  pen.feather = 0;
  pen.SetSize(5);
  Stroke(pen, image, {2, 20}, {37, 20}, TPaintButton::Left, true);
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_TRUE(std::equal(kGrayPalette.begin(), kGrayPalette.end(), image.Palette()));
  EXPECT_EQ(image.Row(20)[20], 170);
  EXPECT_EQ(image.Row(5)[20], 255);
}

}  // namespace
}  // namespace pixtrel

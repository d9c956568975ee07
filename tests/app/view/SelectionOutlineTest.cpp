// The selection outline drawn into a rendered back buffer.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/view/SelectionOutline.h"
#include "app/view/ViewRenderer.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

// The fill level of every test image; Drawn() treats any buffer pixel whose first byte differs
// from it as part of the outline.
constexpr uint8_t kGray = 100;

// The image, the view onto it and the rendered back buffer that DrawSelection paints over.
struct TCanvas {
  TLinearBitmap image;
  TViewGeometry view;
  TLinearBitmap buffer;
};

// A uniform 40 x 40 image seen through a 30 x 30 client at the given zoom and scroll, rendered
// before any outline is drawn, so only outline pixels differ from kGray.
TCanvas GrayCanvas(int32_t zoom, int32_t scrollX = 0, int32_t scrollY = 0) {
  TCanvas canvas;
  canvas.image.Allocate(40, 40, TPixelFormat::Bgr24);
  canvas.image.Fill(kGray);
  canvas.view.SetImageSize(40, 40);
  canvas.view.SetClientSize(30, 30);
  canvas.view.SetZoom(zoom);
  canvas.view.SetScroll(scrollX, scrollY);
  RenderView(canvas.image, canvas.view, {}, canvas.buffer);
  return canvas;
}

// Client points the outline changed; each must be a dot of the dotted pen.
std::set<std::pair<int32_t, int32_t>> Drawn(const TCanvas& canvas) {
  std::set<std::pair<int32_t, int32_t>> points;
  for (int32_t y = 0; y < canvas.buffer.Height(); ++y) {
    for (int32_t x = 0; x < canvas.buffer.Width(); ++x) {
      const uint8_t* pixel = canvas.buffer.PixelAddress(x, y);
      if (pixel[0] == kGray) continue;
      // The dot pattern is looked up at the image-fixed position (client point plus scroll), so a
      // moving view must not shift the dots.
      const bool dark = IsDarkDot(x + canvas.view.ScrollX(), y + canvas.view.ScrollY());
      EXPECT_EQ(pixel[0], dark ? 0 : 255) << x << "," << y;
      points.insert({x, y});
    }
  }
  return points;
}

// Every point on the inclusive perimeter of the rectangle, in client coordinates.
std::set<std::pair<int32_t, int32_t>> Border(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::set<std::pair<int32_t, int32_t>> points;
  for (int32_t x = left; x <= right; ++x) points.insert({x, top}), points.insert({x, bottom});
  for (int32_t y = top; y <= bottom; ++y) points.insert({left, y}), points.insert({right, y});
  return points;
}

TEST(SelectionOutline, RectangleRunsThroughTheCentresOfItsCornerPixels) {
  TCanvas canvas = GrayCanvas(2);
  DrawSelection(canvas.buffer, canvas.view, {2, 3, 6, 5}, kSelectionShapeRectangle, nullptr);
  // At 2:1 image pixel p covers client columns 2p and 2p+1, and the line runs at 2p+1: left 2
  // gives 5, right 6 gives 13, top 3 gives 7, bottom 5 gives 11.
  EXPECT_EQ(Drawn(canvas), Border(5, 7, 13, 11));
}

TEST(SelectionOutline, DotsStayPutWhileTheViewScrolls) {
  TCanvas canvas = GrayCanvas(1, 4, 3);
  DrawSelection(canvas.buffer, canvas.view, {5, 5, 12, 9}, kSelectionShapeRectangle, nullptr);
  // At 1:1 with scroll (4, 3) the client point is the image point minus the scroll: x 5 and 12
  // give 1 and 8, y 5 and 9 give 2 and 6.
  EXPECT_EQ(Drawn(canvas), Border(1, 2, 8, 6));  // Drawn() checks the dots in view coordinates
}

TEST(SelectionOutline, RectangularMaskOutlinesLikeTheRectangle) {
  TLinearBitmap mask(40, 40, TPixelFormat::Indexed8);
  mask.Fill(0);
  for (int32_t y = 2; y <= 4; ++y)
    for (int32_t x = 2; x <= 5; ++x) mask.RowAddress(y)[x] = 255;
  TCanvas canvas = GrayCanvas(1);
  // The selection rectangle only marks a mask selection here; the outline follows the 255 pixels
  // of the mask.
  DrawSelection(canvas.buffer, canvas.view, {kMaskSelection, 0, -1, -1}, kSelectionShapeRectangle, &mask);
  EXPECT_EQ(Drawn(canvas), Border(2, 2, 5, 4));
}

TEST(SelectionOutline, DiagonalMaskPixelsJoinByShortStrokes) {
  TLinearBitmap mask(40, 40, TPixelFormat::Indexed8);
  mask.Fill(0);
  for (const int32_t i : {3, 4, 5}) mask.RowAddress(i)[i] = 255;
  TCanvas canvas = GrayCanvas(4);
  DrawSelection(canvas.buffer, canvas.view, {kMaskSelection, 0, -1, -1}, kSelectionShapeRectangle, &mask);
  // At 4:1 the pixel centres are 4 apart; the strokes run from centre to centre.
  std::set<std::pair<int32_t, int32_t>> diagonal;
  // At 4:1 pixel i has its centre at 4i + 2, so the stroke from pixel 3 to pixel 5 covers client
  // points 14 to 22.
  for (int32_t i = 14; i <= 22; ++i) diagonal.insert({i, i});
  EXPECT_EQ(Drawn(canvas), diagonal);
}

TEST(SelectionOutline, NothingWithoutASelection) {
  TCanvas canvas = GrayCanvas(1);
  DrawSelection(canvas.buffer, canvas.view, {}, kSelectionShapeRectangle, nullptr);
  // A mask selection given no mask draws nothing either.
  DrawSelection(canvas.buffer, canvas.view, {kMaskSelection, 0, -1, -1}, kSelectionShapeRectangle, nullptr);
  EXPECT_TRUE(Drawn(canvas).empty());
}

TEST(SelectionOutline, EllipseStaysInsideItsBoxAndTouchesEachSide) {
  TCanvas canvas = GrayCanvas(1);
  DrawSelection(canvas.buffer, canvas.view, {2, 4, 16, 12}, kSelectionShapeEllipse, nullptr);
  const auto drawn = Drawn(canvas);
  ASSERT_FALSE(drawn.empty());
  // Start values lie outside the 30 x 30 client, so the first drawn point replaces them.
  int32_t minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (const auto& [x, y] : drawn) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 2);
  EXPECT_EQ(maxX, 16);
  EXPECT_EQ(minY, 4);
  EXPECT_EQ(maxY, 12);
  // The box centre is ((2 + 16) / 2, (4 + 12) / 2) = (9, 8).
  EXPECT_EQ(drawn.count({9, 8}), 0u);  // the centre stays clear
}

}  // namespace
}  // namespace pixtrel

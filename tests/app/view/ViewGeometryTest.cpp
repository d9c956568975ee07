// Zoom steps, captions, the view <-> image mapping, fitting and aligning.
#include <gtest/gtest.h>

#include <tuple>

#include "app/view/AlignZoom.h"
#include "app/view/FitToWindow.h"
#include "app/view/ViewGeometry.h"
#include "app/view/WindowPlacement.h"

namespace pixtrel {
namespace {

TEST(ZoomSteps, OutGoesThroughOneToHalfAndStopsAtSixteenth) {
  int32_t zoom = 4;
  std::vector<int32_t> seen;
  for (int i = 0; i < 20; ++i) seen.push_back(zoom = ZoomOutStep(zoom));
  const std::vector<int32_t> expected{3,  2,   1,   -2,  -3,  -4,  -5,  -6,  -7,  -8,
                                      -9, -10, -11, -12, -13, -14, -15, -16, -16, -16};
  EXPECT_EQ(seen, expected);
}

TEST(ZoomSteps, InGoesFromHalfToOneAndStopsAtSixteen) {
  int32_t zoom = -3;
  std::vector<int32_t> seen;
  for (int i = 0; i < 19; ++i) seen.push_back(zoom = ZoomInStep(zoom));
  const std::vector<int32_t> expected{-2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16};
  EXPECT_EQ(seen, expected);
}

TEST(ZoomSteps, ClampAndCaptions) {
  const struct {
    int32_t requested, applied;
    const char* caption;
  } cases[] = {{0, 1, "[1:1]"},    {-1, 1, "[1:1]"},     {-2, -2, "[1:2]"}, {16, 16, "[16:1]"},
               {17, 16, "[16:1]"}, {-40, -16, "[1:16]"}, {3, 3, "[3:1]"},   {INT32_MIN, -16, "[1:16]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(ClampZoom(c.requested), c.applied);
    EXPECT_EQ(ZoomScaleText(c.requested), c.caption);
  }
}

TEST(ViewGeometry, DisplayExtentsAndScrollRanges) {
  TViewGeometry view;
  view.SetImageSize(103, 50);
  view.SetZoom(3);
  EXPECT_EQ(view.DisplayRight(), 308);
  EXPECT_EQ(view.DisplayBottom(), 149);
  EXPECT_EQ(view.ScrollRangeX(), 311);
  view.SetZoom(-4);
  EXPECT_EQ(view.DisplayRight(), 24);  // 103 div 4 - 1: the partial block is not shown
  EXPECT_EQ(view.DisplayBottom(), 11);
  EXPECT_EQ(view.ScrollRangeX(), 25);
}

TEST(ViewGeometry, MappingRoundTripsAtEveryZoom) {
  TViewGeometry view;
  view.SetImageSize(997, 613);
  view.SetClientSize(120, 90);
  for (int32_t zoom = -16; zoom <= 16; ++zoom) {
    if (zoom == 0 || zoom == -1) continue;
    SCOPED_TRACE(zoom);
    view.SetZoom(zoom);
    view.SetScroll(37, 11);
    const int32_t k = view.Reduction();
    for (const TViewPoint p :
         {TViewPoint{0, 0}, TViewPoint{996, 612}, TViewPoint{16 * 31, 16 * 17}, TViewPoint{480, 336}}) {
      // Reduced views show every k-th pixel: those round trip exactly, the others to the
      // pixel shown in their place.
      const TViewPoint shown{p.x / k * k, p.y / k * k};
      EXPECT_EQ(view.ScreenToImage(view.ImageToScreen(p)), shown);
    }
    for (const TViewPoint s : {TViewPoint{0, 0}, TViewPoint{119, 89}, TViewPoint{45, 7}}) {
      const TViewPoint image = view.ScreenToImage(s);
      // The screen point lies inside the block that shows its pixel (at its centre when magnified).
      const TViewPoint back = view.ImageToScreen(image);
      EXPECT_LE(std::abs(back.x - s.x), view.Magnification() / 2) << s.x;
      EXPECT_LE(std::abs(back.y - s.y), view.Magnification() / 2) << s.y;
      if (zoom <= -2) {
        EXPECT_EQ(back, s);
      }
    }
  }
}

TEST(ViewGeometry, PointsLeftOfTheViewMapOutsideTheImage) {
  TViewGeometry view;
  view.SetImageSize(100, 100);
  view.SetZoom(4);
  EXPECT_EQ(view.ScreenToImage({-1, -4}), (TViewPoint{-1, -1}));
  EXPECT_EQ(view.ScreenToImage({3, 4}), (TViewPoint{0, 1}));
}

TEST(ViewGeometry, ScrollIsClampedAndSnappedToWholePixels) {
  TViewGeometry view;
  view.SetImageSize(100, 80);
  view.SetClientSize(150, 100);
  view.SetZoom(4);  // range 403 x 323
  view.SetScroll(1000, -5);
  EXPECT_EQ(view.ScrollX(), 253);
  EXPECT_EQ(view.ScrollY(), 0);
  EXPECT_TRUE(view.SnapScroll());
  EXPECT_EQ(view.ScrollX(), 252);
  EXPECT_FALSE(view.SnapScroll());
  view.SetZoom(-2);  // the whole view fits: nothing to scroll
  EXPECT_EQ(view.ScrollX(), 0);
}

TEST(ViewGeometry, ZoomAtCentresThePointUnderTheMouse) {
  TViewGeometry view;
  view.SetImageSize(4000, 3000);
  view.SetClientSize(400, 300);
  view.SetZoom(-4);
  view.SetScroll(100, 50);
  TViewPoint mouse{120, 200};
  // Each step in brings the pixel under the mouse to the centre of the client area (as far as
  // a reduced view can show it).
  for (const int32_t expectedZoom : {-3, -2, 1, 2}) {
    SCOPED_TRACE(expectedZoom);
    const TViewPoint target = view.ScreenToImage(mouse);
    view.ZoomAt(true, mouse);
    EXPECT_EQ(view.Zoom(), expectedZoom);
    const int32_t k = view.Reduction();
    EXPECT_EQ(view.ScreenToImage({200, 150}), (TViewPoint{target.x / k * k, target.y / k * k}));
    mouse = {150, 100};
  }
  // At the image corner the scroll ranges win over centring.
  view.SetScroll(0, 0);
  view.ZoomAt(false, {0, 0});
  EXPECT_EQ(view.Zoom(), 1);
  EXPECT_EQ(view.ScrollX(), 0);
}

TEST(FitToWindow, ZoomTable) {
  const struct {
    int32_t width, height, areaWidth, areaHeight, extra, zoom;
  } cases[] = {
      {3000, 2000, 1000, 800, 0, -4},  // max(3000 div 1000, 2000 div 800) + 1
      {999, 799, 1000, 800, 0, 1},     {1000, 500, 1000, 800, 0, -2}, {990, 500, 1000, 800, 10, -2},
      {100000, 10, 1000, 800, 0, -16}, {0, 0, 1000, 800, 0, 1},       {10, 10, 0, 0, 0, -11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    TFitInput input{c.width, c.height, c.areaWidth, c.areaHeight, c.extra, c.extra};
    EXPECT_EQ(FitZoom(input), c.zoom);
  }
}

TEST(FitToWindow, WindowEndsInsideTheArea) {
  // 1:2 of 1500 x 1000 is 750 x 500, plus a frame of 8 x 30.
  TFitInput input{1500, 1000, 1000, 800, 8, 30, 0, 0};
  TFitResult fit = FitToWindow(input);
  EXPECT_EQ(fit.zoom, -2);
  EXPECT_EQ(fit.windowWidth, 758);
  EXPECT_EQ(fit.windowHeight, 530);
  // Wished further right and down than the area leaves room for: moved back, not squeezed.
  input.windowLeft = 400;
  input.windowTop = 500;
  fit = FitToWindow(input);
  EXPECT_EQ(fit.windowWidth, 758);
  EXPECT_EQ(fit.windowHeight, 530);
  EXPECT_EQ(fit.windowLeft, 242);
  EXPECT_EQ(fit.windowTop, 270);
}

TEST(WindowPlacement, MovedBackToFitAndSmallerOnlyWhereTheAreaIsSmaller) {
  const struct {
    TWindowRect wished;
    int32_t areaWidth, areaHeight;
    TWindowRect placed;
  } cases[] = {
      {{30, 30, 300, 200}, 1000, 800, {30, 30, 300, 200}},    // fits where wished
      {{900, 30, 300, 200}, 1000, 800, {700, 30, 300, 200}},  // moved left
      {{30, 700, 300, 200}, 1000, 800, {30, 600, 300, 200}},  // moved up
      {{60, 60, 1200, 900}, 1000, 800, {0, 0, 1000, 800}},    // larger than the area
      {{-5, -5, 10, 10}, 1000, 800, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    const TWindowRect placed = PlaceInArea(c.wished, c.areaWidth, c.areaHeight);
    EXPECT_EQ(std::tuple(placed.left, placed.top, placed.width, placed.height),
              std::tuple(c.placed.left, c.placed.top, c.placed.width, c.placed.height))
        << c.wished.left << "," << c.wished.top;
  }
  // Steps of 25 in an area 200 high: four places (0, 25, 50, 75), then the top-left again.
  const int32_t offsets[] = {0, 25, 50, 75, 0, 25};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(CascadeOffset(i, 25, 200), offsets[i]) << i;
  EXPECT_EQ(CascadeOffset(3, 25, 20), 0);  // an area lower than two steps: all at the top-left
}

TEST(AlignZoom, SameScreenSizeForOtherWindows) {
  const struct {
    int32_t activeZoom, activeWidth, otherWidth;
    int32_t zoom;
  } cases[] = {
      {1, 1000, 1000, 1},    {1, 1000, 2000, -2}, {-2, 1000, 500, 1},
      {2, 500, 1000, 1},     {1, 1000, 250, 4},   {1, 1000, 1800, 1},  // s = 0.556 is not below 0.55
      {-4, 100, 10000, -16}, {16, 10000, 1, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.activeZoom << " " << c.activeWidth << " " << c.otherWidth);
    EXPECT_EQ(AlignedZoom(c.activeZoom, c.activeWidth, c.otherWidth), c.zoom);
  }
}

TEST(AlignZoom, EmptyImagesAreLeftAlone) {
  EXPECT_FALSE(AlignedZoom(1, 0, 100).has_value());
  EXPECT_FALSE(AlignedZoom(1, 100, 0).has_value());
}

TEST(EdgeNearness, DependsOnZoom) {
  EXPECT_TRUE(IsNearAtZoom(100, 120, -4));
  EXPECT_FALSE(IsNearAtZoom(100, 121, -4));
  EXPECT_TRUE(IsNearAtZoom(100, 102, 1));
  EXPECT_FALSE(IsNearAtZoom(100, 103, 2));
  EXPECT_TRUE(IsNearAtZoom(100, 100, 3));
  EXPECT_FALSE(IsNearAtZoom(100, 101, 3));
}

}  // namespace
}  // namespace pixtrel

/*
 * Tests turning a four-cornered region into a rectangle: CheckWarpCorners accepts only distinct,
 * convex, non-crossing corners, FitWarpMatrix fits a projective matrix from corners to targets
 * (WarpRectangle gives default targets), and WarpImage checks, fits and resamples in one call. A
 * checkerboard put into perspective by OpenCV is warped back and compared square by square.
 * ParseWarpPoints and WarpCornersText read and write corners, with optional targets, as text.
 */
#include "processing/geometry/WarpToRectangle.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "processing/geometry/WarpPointsText.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

// The single message for every rejected set of corners.
constexpr char kBadCorners[] = "The four corners must be distinct and form a convex shape without crossing edges";

TEST(WarpCorners, OnlyConvexShapesWithoutCrossingsPass) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A valid case must raise no message at all; e.g. the concave case fails because (30, 10) lies
  // below the line y = 0.625x from (0, 0) to (80, 50), inside the other three corners.
  struct TCase {
    const char* what;
    TWarpCorners corners;
    bool valid;
  } cases[] = {
      {"rectangle", {{{0, 0}, {0, 50}, {80, 50}, {80, 0}}}, true},
      {"the other way round", {{{0, 0}, {80, 0}, {80, 50}, {0, 50}}}, true},
      {"trapezium", {{{10, 5}, {0, 60}, {90, 55}, {70, 0}}}, true},
      {"two corners coincide", {{{0, 0}, {0, 50}, {0, 50}, {80, 0}}}, false},
      {"all coincide", {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}, false},
      {"edges cross", {{{0, 0}, {80, 50}, {0, 50}, {80, 0}}}, false},
      {"three on a line", {{{0, 0}, {0, 25}, {0, 50}, {80, 0}}}, false},
      {"concave", {{{0, 0}, {30, 10}, {80, 50}, {80, 0}}}, false},
      {"not a number", {{{0, 0}, {0, 50}, {80, nan}, {80, 0}}}, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MessageOf([&] { CheckWarpCorners(c.corners); }), c.valid ? "" : kBadCorners) << c.what;
}

TEST(WarpImage, RefusedCornersLeaveTheImageAsItWas) {
  const TLinearBitmap image = testing::RandomImage(40, 30, TPixelFormat::Bgr24, 2);
  TLinearBitmap target = image;
  // Listed in this order the edges (0, 0)-(39, 29) and (0, 29)-(39, 0) cross.
  const TWarpCorners crossing{{{0, 0}, {39, 29}, {0, 29}, {39, 0}}};
  EXPECT_EQ(MessageOf([&] { WarpImage(target, crossing, WarpRectangle(crossing), false); }), kBadCorners);
  EXPECT_TRUE(testing::SamePixels(target, image));
}

TEST(WarpImage, TheImageCornersGiveTheIdentity) {
  const TLinearBitmap image = testing::RandomImage(50, 40, TPixelFormat::Indexed8, 8);
  // The image's own corners mapped onto their own rectangle must fit the identity to within 1e-9.
  const TWarpCorners corners = ImageCorners(50, 40);
  const TProjectiveMatrix m = FitWarpMatrix(corners, WarpRectangle(corners), 50, 40);
  const TProjectiveMatrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(m[i], identity[i], 1e-9) << i;
  TLinearBitmap result = image;
  WarpImage(result, corners, WarpRectangle(corners), false);
  // The bounding box of the identity is one pixel narrower and lower (ceil(W - 1)).
  EXPECT_EQ(result.Width(), 49);
  EXPECT_EQ(result.Height(), 39);
  // Expected is the source's top-left 49 x 39 pixels.
  TLinearBitmap expected(49, 39, TPixelFormat::Indexed8);
  expected.PlaceImage(image, 0, 0);
  EXPECT_TRUE(testing::SamePixels(result, expected));
}

// A rectangular pattern seen in perspective (drawn by OpenCV's warpPerspective): warping its four
// corners back gives the pattern again.
TEST(WarpImage, UndoesAPerspectiveView) {
  constexpr int32_t kSide = 120;
  // A 121 x 121 checkerboard of 20-pixel squares at levels 30 and 230.
  cv::Mat pattern(kSide + 1, kSide + 1, CV_8UC1);
  for (int32_t y = 0; y <= kSide; ++y)
    for (int32_t x = 0; x <= kSide; ++x)
      pattern.at<uint8_t>(y, x) = static_cast<uint8_t>(((x / 20 + y / 20) % 2) * 200 + 30);
  // Both lists run top-left, bottom-left, bottom-right, top-right, the same order the corners are
  // given in.
  const cv::Point2f from[4] = {{0, 0}, {0, kSide}, {kSide, kSide}, {kSide, 0}};
  const cv::Point2f to[4] = {{40, 30}, {20, 170}, {190, 150}, {150, 20}};
  cv::Mat view;
  cv::warpPerspective(pattern, view, cv::getPerspectiveTransform(from, to), cv::Size(220, 190), cv::INTER_LINEAR,
                      cv::BORDER_CONSTANT, cv::Scalar(0));
  TLinearBitmap image(view.cols, view.rows, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < view.rows; ++y) std::copy_n(view.ptr<uint8_t>(y), view.cols, image.Row(y));

  TWarpCorners corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = {to[i].x, to[i].y};
  // Explicit targets: the pattern's own square.
  TWarpCorners targets;
  for (size_t i = 0; i < 4; ++i) targets[i] = {from[i].x, from[i].y};
  // The squared misses of the four corners must sum to at most 0.1.
  const TProjectiveMatrix m = FitWarpMatrix(corners, targets, image.Width(), image.Height());
  double squared = 0;
  for (size_t i = 0; i < 4; ++i) {
    const TPointD p = corners[i];
    const double d = p.x * m[6] + p.y * m[7] + m[8];
    squared += std::pow((p.x * m[0] + p.y * m[1] + m[2]) / d - targets[i].x, 2) +
               std::pow((p.x * m[3] + p.y * m[4] + m[5]) / d - targets[i].y, 2);
  }
  EXPECT_LE(squared, 0.1);

  // The rectangle itself: the destination kept at the pattern's size, offset (0, 0).
  TLinearBitmap square(kSide + 1, kSide + 1, TPixelFormat::Indexed8);
  TTransformOffset offset;
  // Kept at 121 x 121, each destination pixel maps back into the perspective view.
  TransformBitmap(image, &square, m, offset, 0, TTransformMode::KeepSize);
  // Away from the squares' edges, where resampling blurs, every pixel has its square's level.
  int32_t wrong = 0;
  for (int32_t y = 3; y < kSide - 3; ++y)
    for (int32_t x = 3; x < kSide - 3; ++x) {
      // Skips pixels within 3 of a square's edge, e.g. x = 43 is kept (43 % 20 = 3) while x = 58
      // is skipped (18).
      if (x % 20 < 3 || x % 20 > 17 || y % 20 < 3 || y % 20 > 17) continue;
      wrong += std::abs(square.Row(y)[x] - pattern.at<uint8_t>(y, x)) > 12;
    }
  EXPECT_EQ(wrong, 0);

  // The whole view is warped: the result is the box of its transformed corners.
  std::vector<cv::Point2f> back;
  // The view's outermost pixel positions, mapped back through the inverse perspective to predict
  // the bounding box.
  const std::vector<cv::Point2f> viewCorners = {{0, 0}, {219, 0}, {219, 189}, {0, 189}};
  cv::perspectiveTransform(viewCorners, back, cv::getPerspectiveTransform(to, from));
  const auto [minX, maxX] = std::minmax({back[0].x, back[1].x, back[2].x, back[3].x});
  const auto [minY, maxY] = std::minmax({back[0].y, back[1].y, back[2].y, back[3].y});
  WarpImage(image, corners, targets, false);
  // One pixel of slack allows for rounding the box to whole pixels.
  EXPECT_NEAR(image.Width(), std::ceil(maxX - minX), 1);
  EXPECT_NEAR(image.Height(), std::ceil(maxY - minY), 1);
}

TEST(WarpPointsText, ReadsCornersWithOrWithoutTargets) {
  // Spaces around the separators are accepted.
  const TWarpPoints plain = ParseWarpPoints("1,2; 3.5,4;5,6 ;7,-8");
  EXPECT_FALSE(plain.targets);
  EXPECT_DOUBLE_EQ(plain.corners[1].x, 3.5);
  EXPECT_DOUBLE_EQ(plain.corners[3].y, -8);
  // Written back without spaces and without trailing zeros.
  EXPECT_EQ(WarpCornersText(plain.corners), "1,2;3.5,4;5,6;7,-8");
  const TWarpPoints paired = ParseWarpPoints("1,2>0,0;3,4>0,9;5,6>9,9;7,8>9,0");
  ASSERT_TRUE(paired.targets);
  EXPECT_DOUBLE_EQ((*paired.targets)[2].x, 9);
  // Empty text, three or five pairs, a missing or non-numeric coordinate, targets on only some
  // corners, two '>' in one pair, and three coordinates must all be refused.
  for (const char* bad : {"", "1,2;3,4;5,6", "1,2;3,4;5,6;7,8;9,10", "1,2;3,4;5,6;7", "1,2;3,4;5,x;7,8",
                          "1,2>0,0;3,4;5,6;7,8", "1,2>0,0>1,1;3,4;5,6;7,8", "1,2,3;3,4;5,6;7,8"})
    EXPECT_EQ(MessageOf([&] { ParseWarpPoints(bad); }),
              "Warp points must be four x,y or x,y>x,y pairs separated by \";\"")
        << bad;
}

}  // namespace
}  // namespace pixtrel

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "processing/manipulation/RedEyeRemoval.h"
#include "processing/manipulation/RegionFill.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;

struct TBgr {
  uint8_t b, g, r;
};

TLinearBitmap FilledBgr(int32_t width, int32_t height, TBgr color) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = image.PixelAddress(x, y);
      p[0] = color.b, p[1] = color.g, p[2] = color.r;
    }
  return image;
}

void SetPixel(TLinearBitmap& image, int32_t x, int32_t y, TBgr color) {
  uint8_t* p = image.PixelAddress(x, y);
  p[0] = color.b, p[1] = color.g, p[2] = color.r;
}

// OpenCV's exact 4-connected flood fill of the same seed.
TLinearBitmap OpenCvFill(const TLinearBitmap& source, int32_t x, int32_t y, TBgr color) {
  TLinearBitmap result(source);
  cv::Mat mat(result.Height(), result.Width(), CV_8UC3, result.Row(0), result.BytesPerLine());
  cv::floodFill(mat, cv::Point(x, y), cv::Scalar(color.b, color.g, color.r), nullptr, cv::Scalar::all(0),
                cv::Scalar::all(0), 4);
  return result;
}

TEST(RegionFill, FlatRegionsMatchOpenCvFloodFill) {
  // Two flat regions of one colour, parted by a diagonal line (which joins only at corners, so a
  // 4-connected fill must not cross it), and a block of the line colour in the upper region.
  const TBgr background{90, 60, 30}, line{10, 10, 200};
  TLinearBitmap image = FilledBgr(30, 24, background);
  for (int32_t i = 0; i < 24; ++i) SetPixel(image, i, i, line);
  for (int32_t y = 3; y < 8; ++y)
    for (int32_t x = 15; x < 22; ++x) SetPixel(image, x, y, line);
  const TBgr first{0, 255, 0}, second{255, 0, 255};
  const TLinearBitmap expected = OpenCvFill(OpenCvFill(image, 25, 1, first), 1, 20, second);
  RegionFill(image, {25, 1, 27, 2}, 0, nullptr, MakeColor(first.r, first.g, first.b));
  RegionFill(image, {1, 20, 2, 21}, 0, nullptr, MakeColor(second.r, second.g, second.b));
  EXPECT_TRUE(SamePixels(image, expected));
}

TEST(RegionFill, RectangleTeachesTheSpreadAndTheMeanDrifts) {
  const TColor fill = MakeColor(1, 2, 3);
  const struct {
    std::vector<uint8_t> row;  // grey levels of a one-row Bgr24 image
    TPixelRect rect;
    int64_t maxDistance;
    std::vector<bool> filled;
  } cases[] = {
      // Outside the rectangle: a distance of exactly maxDistance (3 x 3²) is taken, more is not.
      {{50, 50, 50, 53, 70}, {0, 0, 1, 0}, 27, {true, true, true, true, false}},
      // Inside: 60 moves the mean to 55 and widens the limit to 3 x 5²; 55 is then taken, 80 not.
      {{50, 60, 55, 80}, {0, 0, 1, 0}, 0, {true, true, true, false}},
      // A rectangle reaching beyond the image is clipped: its first pixel is the seed.
      {{50, 50, 90}, {-5, -3, 1, 7}, 0, {true, true, false}},
  };
  for (const auto& c : cases) {
    TLinearBitmap image(static_cast<int32_t>(c.row.size()), 1, TPixelFormat::Bgr24);
    for (int32_t x = 0; x < image.Width(); ++x) SetPixel(image, x, 0, {c.row[x], c.row[x], c.row[x]});
    RegionFill(image, c.rect, c.maxDistance, nullptr, fill);
    for (int32_t x = 0; x < image.Width(); ++x)
      EXPECT_EQ(image.GetPixelColor(x, 0) == fill, c.filled[x]) << "pixel " << x << " of " << c.row.size();
  }
}

TEST(RegionFill, GrayImagesComeBackGrayAndOutsideRectanglesChangeNothing) {
  TLinearBitmap gray(6, 4, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) gray.Row(y)[x] = x < 3 ? 40 : 200;
  const TLinearBitmap original(gray);
  RegionFill(gray, {10, 10, 12, 12}, 0, nullptr, MakeColor(60, 120, 30));
  EXPECT_TRUE(SamePixels(gray, original));
  RegionFill(gray, {0, 0, 0, 0}, 0, nullptr, MakeColor(60, 120, 30));
  ASSERT_EQ(gray.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(gray.Row(3)[2], 85);  // (2 x 60 + 3 x 120 + 30) / 6
  EXPECT_EQ(gray.Row(3)[3], 200);
}

TEST(RegionFill, LargeFlatRegionNeedsNoDeepRecursion) {
  TLinearBitmap image = FilledBgr(4000, 4000, {7, 7, 7});
  RegionFill(image, {0, 0, 1, 1}, 0, nullptr, MakeColor(9, 9, 9));
  EXPECT_EQ(image.GetPixelColor(3999, 3999), MakeColor(9, 9, 9));
  EXPECT_EQ(image.GetPixelColor(1234, 2345), MakeColor(9, 9, 9));
}

TEST(RedEyeRemoval, ReddishPixelsInsideTheEllipseLoseTheirRed) {
  // Threshold 24: red must exceed 1.5 x green and 1.5 x blue.
  const struct {
    TBgr in;
    uint8_t red;
  } pixels[] = {{{60, 60, 100}, 60}, {{60, 70, 100}, 100}, {{70, 60, 100}, 100}, {{0, 0, 1}, 0}, {{0, 0, 0}, 0}};
  for (const auto& p : pixels) {
    TLinearBitmap image = FilledBgr(1, 1, p.in);
    RedEyeRemoval(image, {0, 0, 0, 0}, kDefaultRedEyeThreshold);
    EXPECT_EQ(image.PixelAddress(0, 0)[2], p.red) << int(p.in.r) << "," << int(p.in.g) << "," << int(p.in.b);
  }
  // An 11 x 11 rectangle: the top row keeps only its middle pixel in the ellipse, the middle row all.
  TLinearBitmap image = FilledBgr(11, 11, {40, 40, 200});
  RedEyeRemoval(image, {0, 0, 10, 10}, kDefaultRedEyeThreshold);
  EXPECT_EQ(image.PixelAddress(5, 0)[2], 40);
  EXPECT_EQ(image.PixelAddress(4, 0)[2], 200);
  EXPECT_EQ(image.PixelAddress(0, 5)[2], 40);
  EXPECT_EQ(image.PixelAddress(0, 0)[2], 200);
  TLinearBitmap gray(4, 4, TPixelFormat::Indexed8);
  gray.Row(1)[1] = 200;
  const TLinearBitmap grayBefore(gray);
  RedEyeRemoval(gray, {0, 0, 3, 3}, kDefaultRedEyeThreshold);
  EXPECT_TRUE(SamePixels(gray, grayBefore));
}

TEST(RedEyeRemoval, RectangleBeyondTheImageActsOnTheVisiblePartOfItsEllipse) {
  // The same rectangle on the image and on a copy embedded with a margin of 20 pixels.
  const TLinearBitmap reds = FilledBgr(10, 10, {30, 30, 220});
  TLinearBitmap framed = FilledBgr(50, 50, {30, 30, 220});
  TLinearBitmap image(reds);
  RedEyeRemoval(image, {3, -6, 14, 5}, kDefaultRedEyeThreshold);
  RedEyeRemoval(framed, {23, 14, 34, 25}, kDefaultRedEyeThreshold);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x)
      ASSERT_EQ(image.GetPixelColor(x, y), framed.GetPixelColor(x + 20, y + 20)) << x << "," << y;
  EXPECT_NE(image.GetPixelColor(3, 0), reds.GetPixelColor(3, 0));  // in the ellipse
  EXPECT_EQ(image.GetPixelColor(3, 4), reds.GetPixelColor(3, 4));  // in the rectangle, not the ellipse
  EXPECT_EQ(image.GetPixelColor(0, 0), reds.GetPixelColor(0, 0));  // outside the rectangle
  // A one-row rectangle changes its row only.
  TLinearBitmap row = FilledBgr(5, 3, {30, 30, 220});
  RedEyeRemoval(row, {1, 1, 3, 1}, kDefaultRedEyeThreshold);
  EXPECT_EQ(row.PixelAddress(2, 1)[2], 30);
  EXPECT_EQ(row.PixelAddress(0, 1)[2], 220);
  EXPECT_EQ(row.PixelAddress(2, 0)[2], 220);
}

}  // namespace
}  // namespace pixtrel

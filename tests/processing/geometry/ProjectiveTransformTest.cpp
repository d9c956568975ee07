/*
 * Tests the projective warp: TransformBitmap resamples a source through a 3 x 3 matrix into a
 * destination whose size and offset depend on the mode, and InvertedMatrix gives the
 * destination-to-source map. Interior pixels are checked against OpenCV's warpPerspective given
 * that inverse, and the box modes against hand-worked sizes and offsets. Refused matrices and
 * formats must produce the expected message and leave the source bytes as they were. Further tests
 * cover in-place use without a fill, points past the horizon, and that the inverse really undoes
 * the matrix.
 */
#include "processing/geometry/ProjectiveTransform.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "image/Color.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::SamePixels;

// Cosine and sine of 45 degrees alike, so matrices built from it turn by 45 degrees.
constexpr double kHalfRoot = std::numbers::sqrt2 / 2;
constexpr TProjectiveMatrix kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
// The bottom row is not (0, 0, 1), so the denominator changes across the image and the warp is
// truly projective, not affine.
constexpr TProjectiveMatrix kWarp{0.92, 0.14, 3.5, -0.09, 0.97, 4.25, 0.0021, -0.0013, 1};

// Byte b of row y is (7b + 13y) mod 256, e.g. row 1 byte 2 is 27, so neighbouring pixels differ
// and any shift shows in the bytes.
TLinearBitmap Pattern(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b) image.Row(y)[b] = static_cast<uint8_t>(b * 7 + y * 13);
  return image;
}

// Random values blurred by OpenCV: smooth enough that OpenCV's bilinear weights, quantised to
// 1/32, stay within one level of exact ones.
TLinearBitmap SmoothRandom(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap image = testing::RandomImage(width, height, format, 17);
  // Wraps the bitmap's own bytes with its real row stride (Row(1) - Row(0)), so the blur below
  // writes straight into the returned image; this needs at least two rows.
  cv::Mat pixels(height, width, format == TPixelFormat::Bgr24 ? CV_8UC3 : CV_8UC1, image.Row(0),
                 static_cast<size_t>(image.Row(1) - image.Row(0)));
  // Size(0, 0) lets OpenCV derive the kernel size from the sigma of 1.2.
  cv::GaussianBlur(pixels, pixels, cv::Size(0, 0), 1.2);
  return image;
}

// OpenCV's warpPerspective given our inverse matrix as its destination-to-source map. Along the
// source's last row and column the two differ by design (we take the nearest pixel there).
TEST(TransformBitmap, PerspectiveWarpMatchesOpenCVInTheInterior) {
  // The third matrix halves the picture and shifts it by (10, 5), so only about a quarter of the
  // 72 x 52 destination maps into the source.
  const TProjectiveMatrix matrices[] = {
      kWarp,
      {1.1, -0.2, -6, 0.15, 0.8, 2, -0.0017, 0.0024, 1.05},
      {0.5, 0, 10, 0, 0.5, 5, 0, 0, 1},
  };
  for (const TPixelFormat format : {TPixelFormat::Bgr24, TPixelFormat::Indexed8})
    for (const TProjectiveMatrix& matrix : matrices) {
      SCOPED_TRACE(format == TPixelFormat::Bgr24 ? "colour" : "grey");
      TLinearBitmap source = SmoothRandom(64, 48, format);
      const TProjectiveMatrix inverse = InvertedMatrix(matrix);
      const int32_t channels = source.PixelSize();
      const cv::Mat sourcePixels(source.Height(), source.Width(), CV_8UC(channels), source.Row(0),
                                 static_cast<size_t>(source.Row(1) - source.Row(0)));
      cv::Mat expected;
      // WARP_INVERSE_MAP makes OpenCV read the matrix as destination-to-source, the same map
      // recomputed below; the Mat reads the nine values row-major, matching the indices used
      // there.
      cv::warpPerspective(sourcePixels, expected, cv::Mat(3, 3, CV_64F, const_cast<double*>(inverse.data())),
                          cv::Size(72, 52), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                          cv::Scalar::all(0));
      TLinearBitmap dest(72, 52, format);
      // Starts at (7, 7) so the checks below show that KeepSize resets the offset to zero.
      TTransformOffset offset{7, 7};
      TransformBitmap(source, &dest, matrix, offset, 0, TTransformMode::KeepSize);
      EXPECT_EQ(offset.x, 0);
      EXPECT_EQ(offset.y, 0);
      int32_t compared = 0;
      for (int32_t y = 0; y < dest.Height(); ++y)
        for (int32_t x = 0; x < dest.Width(); ++x) {
          // Back-maps destination pixel (x, y): d is the projective denominator and (sx, sy) the
          // source point.
          const double d = x * inverse[6] + y * inverse[7] + inverse[8];
          const double sx = (x * inverse[0] + y * inverse[1] + inverse[2]) / d;
          const double sy = (x * inverse[3] + y * inverse[4] + inverse[5]) / d;
          // Interior points have both bilinear neighbours inside, so both warps interpolate; near
          // the last row and column the sampling differs and points within a pixel of the edge are
          // not compared at all. Only points more than a pixel outside must show the background 0.
          const bool interior = sx >= 1 && sy >= 1 && sx <= source.Width() - 2 && sy <= source.Height() - 2;
          const bool outside = sx < -1 || sy < -1 || sx > source.Width() || sy > source.Height();
          for (int32_t c = 0; c < channels; ++c) {
            const int32_t ours = dest.Row(y)[x * channels + c];
            const int32_t theirs = expected.ptr<uint8_t>(y)[x * channels + c];
            if (interior) {
              // One level of slack covers OpenCV's 1/32 weight quantisation.
              ASSERT_NEAR(ours, theirs, 1) << "(" << x << ", " << y << ")";
            }
            if (outside) {
              ASSERT_EQ(ours, 0) << "(" << x << ", " << y << ")";
            }
          }
          compared += interior;
        }
      EXPECT_GT(compared, 500);  // the halving matrix covers a quarter of the destination
    }
}

// Each case gives the expected destination size and rounded offset; the source must come through
// untouched whatever the mode.
TEST(TransformBitmap, BoxModesSizeAndPlaceTheDestination) {
  const struct {
    const char* what;
    TProjectiveMatrix matrix;
    TTransformMode mode;
    int32_t width, height, offsetX, offsetY;
  } cases[] = {
      // ceil(W - 1): the corner pixels' positions span one pixel less than the image.
      {"identity", kIdentity, TTransformMode::BoundingBox, 9, 5, 0, 0},
      // round half to even: 10.5 -> 10, -3.5 -> -4.
      {"shift", {1, 0, 10.5, 0, 1, -3.5, 0, 0, 1}, TTransformMode::BoundingBox, 9, 5, 10, -4},
      {"double", {2, 0, 0, 0, 2, 0, 0, 0, 1}, TTransformMode::BoundingBox, 18, 10, 0, 0},
      // 45 degrees of corners (0,0) (9,0) (9,5) (0,5): x' = (x - y) / sqrt 2 spans -3.54..6.36,
      // dropping the outermost gives 0..2.83; y' = (x + y) / sqrt 2 spans 0..9.9, inner 3.54..6.36.
      {"cropped turn",
       {kHalfRoot, -kHalfRoot, 0, kHalfRoot, kHalfRoot, 0, 0, 0, 1},
       TTransformMode::CroppedBox,
       3,
       3,
       0,
       4},
      {"full turn",
       {kHalfRoot, -kHalfRoot, 0, kHalfRoot, kHalfRoot, 0, 0, 0, 1},
       TTransformMode::BoundingBox,
       10,
       10,
       -4,
       0},
  };
  // The corner pixels of this 10 x 6 source sit at 0..9 and 0..5, a 9 x 5 span. In the full turn
  // that span reaches x' -3.54..6.36, giving width ceil(9.9) = 10 and offset -4.
  const TLinearBitmap source = Pattern(10, 6, TPixelFormat::Bgr24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLinearBitmap copy = source;
    TLinearBitmap dest;
    TTransformOffset offset;
    TransformBitmap(copy, &dest, c.matrix, offset, 0, c.mode);
    EXPECT_EQ(dest.Width(), c.width);
    EXPECT_EQ(dest.Height(), c.height);
    EXPECT_EQ(offset.x, c.offsetX);
    EXPECT_EQ(offset.y, c.offsetY);
    EXPECT_TRUE(SamePixels(copy, source));
  }
}

// The identity moves no pixel, so the bytes must come back exactly.
TEST(TransformBitmap, IdentityAndShiftCopyThePixels) {
  const TLinearBitmap source = Pattern(10, 6, TPixelFormat::Bgr24);
  TLinearBitmap image = source;
  TTransformOffset offset;
  TransformBitmap(image, nullptr, kIdentity, offset, 0, TTransformMode::KeepSize);
  EXPECT_TRUE(SamePixels(image, source));

  // Shifted right by 2: the two left columns are background, the rest the source moved over.
  TLinearBitmap shifted;
  // The matrix adds 2 to x; the empty destination is sized by KeepSize to 10 x 6, and columns 0
  // and 1 have no source pixel.
  TransformBitmap(image, &shifted, {1, 0, 2, 0, 1, 0, 0, 0, 1}, offset, MakeColor(1, 2, 3), TTransformMode::KeepSize);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(shifted.GetPixelColor(x, y), x < 2 ? MakeColor(1, 2, 3) : source.GetPixelColor(x - 2, y))
          << x << ", " << y;
}

// Destination and source are the same bitmap; columns 0..2 keep the old bytes and column x from 3
// on holds source column x - 3, e.g. column 5 holds source column 2.
TEST(TransformBitmap, InPlaceWithoutFillKeepsTheOldPictureWhereNothingMaps) {
  const TLinearBitmap source = Pattern(8, 4, TPixelFormat::Indexed8);
  TLinearBitmap image = source;
  TTransformOffset offset;
  // Mode and colour are ignored without a fill: the result keeps the source's size.
  TransformBitmap(image, &image, {1, 0, 3, 0, 1, 0, 0, 0, 1}, offset, -1, TTransformMode::BoundingBox);
  ASSERT_EQ(image.Width(), 8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(image.Row(y)[x], source.Row(y)[x < 3 ? x : x - 3]) << x << ", " << y;
}

// Beyond the horizon (D <= 0) and where D is tiny the inverse image is no finite source point:
// those pixels keep the background, and the floating-point checks of the workers see nothing.
TEST(TransformBitmap, PointsWithoutAFiniteImageKeepTheBackground) {
  TLinearBitmap source(16, 16, TPixelFormat::Bgr24);
  source.FillColor(MakeColor(200, 200, 200));
  // Inverse maps (x, y) to (x, y) / (1 - x / 8): the column x = 8 is the horizon.
  const TProjectiveMatrix inverse{1, 0, 0, 0, 1, 0, -0.125, 0, 1};
  // TransformBitmap takes the forward matrix, so the test passes the inverse of the map it wants.
  const TProjectiveMatrix matrix = InvertedMatrix(inverse);
  TLinearBitmap dest(16, 4, TPixelFormat::Bgr24);
  TTransformOffset offset;
  TransformBitmap(source, &dest, matrix, offset, MakeColor(0, 0, 255), TTransformMode::KeepSize);
  EXPECT_EQ(dest.GetPixelColor(0, 0), MakeColor(200, 200, 200));
  for (int32_t x = 8; x < 16; ++x) EXPECT_EQ(dest.GetPixelColor(x, 1), MakeColor(0, 0, 255)) << x;
}

// Cases: determinant 1 * 4 - 2 * 2 = 0, an all-zero matrix, a NaN entry, corner (9, 0) with D = 1
// - 9 / 9 = 0, width 6000 * 9 = 54000, and a 1e12 shift.
TEST(TransformBitmap, RefusesWhatHasNoSoundResult) {
  const struct {
    const char* what;
    TProjectiveMatrix matrix;
    TTransformMode mode;
    const char* message;
  } cases[] = {
      {"singular", {1, 2, 0, 2, 4, 0, 0, 0, 1}, TTransformMode::KeepSize, "Invalid transformation"},
      {"zero", {}, TTransformMode::BoundingBox, "Invalid transformation"},
      {"not finite",
       {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1, 0, 0, 0, 1},
       TTransformMode::KeepSize,
       "Invalid transformation"},
      // The corner (9, 0) lies on the horizon: D = 0.
      {"corner at infinity", {1, 0, 0, 0, 1, 0, -1.0 / 9, 0, 1}, TTransformMode::BoundingBox, "Invalid transformation"},
      {"wider than 50000", {6000, 0, 0, 0, 1, 0, 0, 0, 1}, TTransformMode::BoundingBox, "Invalid transformation"},
      {"far away", {1, 0, 1e12, 0, 1, 0, 0, 0, 1}, TTransformMode::CroppedBox, "Invalid transformation"},
  };
  const TLinearBitmap source = Pattern(10, 6, TPixelFormat::Bgr24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLinearBitmap image = source;
    TTransformOffset offset;
    EXPECT_EQ(MessageOf([&] { TransformBitmap(image, nullptr, c.matrix, offset, 0, c.mode); }), c.message);
    EXPECT_TRUE(SamePixels(image, source));
  }
  // Rows 1..9 are linearly dependent, so the determinant is 0 and there is no inverse.
  EXPECT_EQ(MessageOf([] { InvertedMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9}); }), "Invalid transformation");

  // The same Indexed8 format accepted elsewhere is refused once palette entry 0 is set, and the
  // message comes from an ELinearBitmap exception.
  TLinearBitmap palette = Pattern(4, 4, TPixelFormat::Indexed8);
  palette.Palette()[0] = {1, 2, 3};
  TTransformOffset offset;
  EXPECT_EQ(MessageOf<ELinearBitmap>(
                [&] { TransformBitmap(palette, nullptr, kIdentity, offset, 0, TTransformMode::KeepSize); }),
            "Unsupported pixel format");
}

TEST(InvertedMatrix, UndoesTheMatrix) {
  const TProjectiveMatrix inverse = InvertedMatrix(kWarp);
  for (size_t row = 0; row < 3; ++row)
    for (size_t column = 0; column < 3; ++column) {
      double sum = 0;
      // Entry (row, column) of kWarp times its inverse, both stored row-major, must be 1 on the
      // diagonal and 0 elsewhere.
      for (size_t k = 0; k < 3; ++k) sum += kWarp[row * 3 + k] * inverse[k * 3 + column];
      EXPECT_NEAR(sum, row == column ? 1 : 0, 1e-12) << row << ", " << column;
    }
}

}  // namespace
}  // namespace pixtrel

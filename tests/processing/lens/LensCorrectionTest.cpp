#include "processing/lens/LensCorrection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/lens/LensCorrectionTransform.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;

TEST(LensCorrectionTransform, CentreStaysAndCornersMoveByTheRadialFactor) {
  TLensCorrectionTransform transform(200, 100);
  transform.SetCenter(100, 50);
  transform.SetStrength(0.4);
  for (const TPointD p : {transform.Transform({100, 50}), transform.InverseTransform({100, 50})}) {
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 50);
  }
  // At a corner r^2 = 1/4, so the offset from the centre shrinks by 1 - k/4.
  const TPointD corner = transform.Transform({0, 100});
  EXPECT_NEAR(corner.x, 100 - 100 * 0.9, 1e-12);
  EXPECT_NEAR(corner.y, 50 + 50 * 0.9, 1e-12);
  // The inverse undoes the transform to first order in k r^2.
  const TPointD back = transform.InverseTransform(transform.Transform({30, 20}));
  EXPECT_NEAR(back.x, 30, 0.5);
  EXPECT_NEAR(back.y, 20, 0.5);
}

TEST(LensCorrectionTransform, SamplePositionsClampToTheSource) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct TCase {
    double sx;
    int32_t column, fracX;
  } cases[] = {
      {3.25, 3, 64},  {2.998, 2, 255}, {3 + 0.5 / 256, 3, 0}, {3 + 1.5 / 256, 3, 2},
      {-0.4, 0, 0},   {9, 8, 256},  // the last column: weight 256 on the second-to-last base
      {57.5, 8, 256}, {inf, 8, 256},   {-inf, 0, 0},          {nan, 0, 0},
  };
  for (const TCase& c : cases) {
    const TSamplePosition p = SamplePosition(c.sx, 1.5, 10, 4);
    EXPECT_EQ(p.column, c.column) << c.sx;
    EXPECT_EQ(p.fracX, c.fracX) << c.sx;
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.fracY, 128);
  }
}

// The row path (vectorised where the processor allows) gives, bit for bit, what the point
// transform gives pixel by pixel, also where strengths make the model blow up.
TEST(LensCorrectionTransform, RowPositionsAreThoseOfThePointTransform) {
  for (const double k : {0.0, 0.37, -0.81, 4.0, 1e300, -1e300}) {
    TLensCorrectionTransform transform(103, 41);  // a width that leaves a scalar tail
    transform.SetCenter(47.3, 19.9);
    transform.SetStrength(k);
    std::vector<TSamplePosition> row, reference;
    for (int32_t y : {0, 7, 40}) {
      transform.SampleRow(y, row);
      transform.TBitmapTransformLookup::SampleRow(y, reference);
      ASSERT_EQ(row.size(), reference.size());
      for (size_t x = 0; x < row.size(); ++x) {
        SCOPED_TRACE("k " + std::to_string(k) + " at " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(row[x].column, reference[x].column);
        EXPECT_EQ(row[x].row, reference[x].row);
        EXPECT_EQ(row[x].fracX, reference[x].fracX);
        EXPECT_EQ(row[x].fracY, reference[x].fracY);
      }
    }
  }
}

TEST(LensCorrection, StrengthZeroReproducesTheImage) {
  for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
    const TLinearBitmap image = testing::RandomImage(37, 23, format, 5);
    TLinearBitmap result = image;
    CorrectLensDistortion(result, {.centerX = 0.3, .centerY = 0.8});
    EXPECT_TRUE(SamePixels(result, image));
  }
}

// The table of the lens transform applied to a plane, written out from the sample table alone.
TLinearBitmap TableReference(const TLinearBitmap& plane, double k, double cx, double cy) {
  TLensCorrectionTransform transform(plane.Width(), plane.Height());
  transform.SetCenter(plane.Width() * cx, plane.Height() * cy);
  transform.SetStrength(k);
  transform.BuildTable();
  std::vector<uint8_t> packed;
  for (int32_t y = 0; y < plane.Height(); ++y) packed.insert(packed.end(), plane.Row(y), plane.Row(y) + plane.Width());
  TLinearBitmap result;
  transform.ApplyTable(packed.data(), result);
  return result;
}

TLinearBitmap Plane(const TLinearBitmap& color, int32_t channel) {
  TLinearBitmap plane(color.Width(), color.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < color.Height(); ++y)
    for (int32_t x = 0; x < color.Width(); ++x) plane.Row(y)[x] = color.Row(y)[x * 3 + channel];
  return plane;
}

TEST(LensCorrection, EachPlaneTakesItsOwnStrengthThroughTheTable) {
  const TLinearBitmap image = testing::RandomImage(61, 40, TPixelFormat::Bgr24, 9);
  const TLensParameters parameters{.centerX = 0.45, .centerY = 0.55, .red = 0.3, .green = -0.2, .blue = 0.05};
  TLinearBitmap oneThread, threads;
  {
    ProcessorCountOverride single(1);
    CorrectLensDistortion(image, oneThread, parameters);
  }
  {
    ProcessorCountOverride four(4);
    CorrectLensDistortion(image, threads, parameters);
  }
  EXPECT_TRUE(SamePixels(oneThread, threads));
  const double strengths[3] = {parameters.blue, parameters.green, parameters.red};
  for (int32_t channel = 0; channel < 3; ++channel)
    EXPECT_TRUE(
        SamePixels(Plane(threads, channel), TableReference(Plane(image, channel), strengths[channel], 0.45, 0.55)))
        << "channel " << channel;

  // Equal strengths: every channel, and a grey image, through the red strength's table.
  const TLinearBitmap grey = Plane(image, 1);
  TLinearBitmap greyResult;
  CorrectLensDistortion(grey, greyResult, {.red = -0.35, .green = 9, .blue = 9});
  EXPECT_TRUE(SamePixels(greyResult, TableReference(grey, -0.35, 0.5, 0.5)));
}

TEST(LensCorrection, ExtremeStrengthsStillGiveAnImage) {
  const TLinearBitmap image = testing::RandomImage(30, 20, TPixelFormat::Bgr24, 3);
  // 4 makes the model's divisor 0 at the corners; the others overflow to infinities.
  for (const double k : {4.0, -4.0, 1000.0, -1000.0, 1e300, -1e300}) {
    TLinearBitmap result = image;
    CorrectLensDistortion(result, {.red = k, .green = k / 2, .blue = k});
    EXPECT_EQ(result.Width(), 30);
    EXPECT_EQ(result.Height(), 20);
  }
}

TEST(LensCorrection, TinyImagesAreCopied) {
  const TLinearBitmap image = testing::RandomImage(1, 5, TPixelFormat::Indexed8, 1);
  TLinearBitmap result = image;
  CorrectLensDistortion(result, {.red = 0.5, .green = 0.5, .blue = 0.5});
  EXPECT_TRUE(SamePixels(result, image));
}

// The x of a dark vertical line in each row, tracked from the middle row outwards: the centroid
// of darkness in a window around the previous row's position. Rows within 4 pixels of a
// horizontal line (LineRows) are left out.
std::vector<std::pair<double, double>> TrackVerticalLine(const TLinearBitmap& image, double startX,
                                                         const std::vector<double>& crossings) {
  std::vector<std::pair<double, double>> points;
  const auto centroid = [&](int32_t y, double around) {
    double sum = 0, weighted = 0;
    for (int32_t x = static_cast<int32_t>(std::lround(around)) - 8; x <= std::lround(around) + 8; ++x) {
      if (x < 0 || x >= image.Width()) continue;
      const double darkness = 255 - image.Row(y)[x];
      sum += darkness;
      weighted += darkness * x;
    }
    return sum > 0 ? weighted / sum : around;
  };
  const auto nearCrossing = [&](int32_t y) {
    for (const double c : crossings)
      if (std::abs(y - c) < 5) return true;
    return false;
  };
  for (const int32_t direction : {-1, 1}) {
    double x = startX;
    for (int32_t y = image.Height() / 2; y >= 4 && y < image.Height() - 4; y += direction) {
      const double found = centroid(y, x);
      if (!nearCrossing(y)) points.emplace_back(y, found);
      x = found;
    }
  }
  return points;
}

// The largest distance of the points (t, position) from their least-squares straight line.
double StraightLineResidual(const std::vector<std::pair<double, double>>& points) {
  double st = 0, sp = 0, stt = 0, stp = 0;
  for (const auto& [t, p] : points) {
    st += t;
    sp += p;
    stt += t * t;
    stp += t * p;
  }
  const double n = static_cast<double>(points.size());
  const double slope = (n * stp - st * sp) / (n * stt - st * st), intercept = (sp - slope * st) / n;
  double worst = 0;
  for (const auto& [t, p] : points) worst = std::max(worst, std::abs(p - (intercept + slope * t)));
  return worst;
}

TLinearBitmap Transposed(const TLinearBitmap& image) {
  TLinearBitmap result(image.Height(), image.Width(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) result.Row(x)[y] = image.Row(y)[x];
  return result;
}

// The worst residual over the grid's vertical lines (x = 10, 30, ...) and, transposed, its
// horizontal ones (y = 10, 30, ...).
double WorstGridResidual(const TLinearBitmap& image) {
  double worst = 0;
  const TLinearBitmap transposed = Transposed(image);
  for (const TLinearBitmap* view : {&image, &transposed}) {
    std::vector<double> crossings;
    for (int32_t c = 10; c < view->Height(); c += 20) crossings.push_back(c);
    for (int32_t line = 10; line < view->Width(); line += 20)
      worst = std::max(worst, StraightLineResidual(TrackVerticalLine(*view, line, crossings)));
  }
  return worst;
}

// The fixture is a grid seen through a barrel-distorting lens of strength -0.5 (made by OpenCV's
// remap, tests/data/lens/make_barrel_grid.py); correcting with that strength straightens it.
TEST(LensCorrection, StraightensTheLinesOfABarrelDistortedGrid) {
  TLinearBitmap image = testing::LoadFixtureImage("lens/barrel_grid.png");
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_GT(WorstGridResidual(image), 2.0);  // bent as photographed
  CorrectLensDistortion(image, {.red = -0.5, .green = -0.5, .blue = -0.5});
  EXPECT_LT(WorstGridResidual(image), 1.0);
}

}  // namespace
}  // namespace pixtrel

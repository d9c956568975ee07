// Finding and removing the skew of a scanned page.
#include "processing/geometry/Deskew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/Color.h"
#include "support/FixtureImages.h"
#include "support/GeometryFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadGeometryFixture;
using testing::SamePixels;

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Pages of text-like bars turned by another program come back level, in grey and in colour,
// with the page's white in the uncovered corners.
TEST(Deskew, StraightensTurnedPages) {
  const struct {
    const char* file;
    double turnedBy;  // degrees counter-clockwise, as the page was turned
  } pages[] = {{"page_cw3", -3}, {"page_ccw2", 2}};
  for (const auto& page : pages)
    for (bool color : {false, true}) {
      SCOPED_TRACE(std::string(page.file) + (color ? " colour" : " grey"));
      TLinearBitmap image = LoadGeometryFixture(page.file);
      if (color) image.ConvertTo(TPixelFormat::Bgr24);
      const double angle = DeskewBitmap(image, -1, 2.2);
      EXPECT_NEAR(Degrees(angle), -page.turnedBy, 0.5);
      EXPECT_GT(image.Width(), LoadGeometryFixture(page.file).Width());
      EXPECT_EQ(image.GetPixelColor(0, 0), MakeColor(255, 255, 255));
      // Level bars: the turned page finds no further skew.
      EXPECT_EQ(FindSkewAngle(image), 0);
    }
}

TEST(Deskew, SameResultOnOneAndTwoThreads) {
  TLinearBitmap results[2];
  double angles[2];
  for (int32_t threads : {1, 2}) {
    ProcessorCountOverride count(threads);
    results[threads - 1] = LoadGeometryFixture("page_cw3");
    angles[threads - 1] = DeskewBitmap(results[threads - 1], 0x808080, 1);
  }
  EXPECT_EQ(angles[0], angles[1]);
  EXPECT_TRUE(SamePixels(results[0], results[1]));
}

// On a narrow image most slants descend no row at all and score exactly as the level lines
// do: the tie goes to the level lines, not to whichever slant was scored last.
TEST(Deskew, TiesGoToTheSmallerSlant) {
  TLinearBitmap bands(2, 4, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 4; ++y) bands.Row(y)[0] = bands.Row(y)[1] = y < 2 ? 0 : 255;
  ASSERT_EQ(DeskewScore(bands, 28 * 0.5 * std::numbers::pi / 180), DeskewScore(bands, 0));
  ASSERT_GT(DeskewScore(bands, 0), 0);
  EXPECT_EQ(FindSkewAngle(bands), 0);
}

// Nothing to level (all scores 0) or too few bytes to look at: the image is left alone.
TEST(Deskew, LeavesFlatAndTinyImagesAlone) {
  TLinearBitmap flat(40, 30, TPixelFormat::Indexed8), tiny(2, 1, TPixelFormat::Indexed8), empty;
  flat.Fill(170);
  tiny.Row(0)[0] = 0;
  tiny.Row(0)[1] = 255;
  for (TLinearBitmap* image : {&flat, &tiny, &empty}) {
    const TLinearBitmap before = *image;
    EXPECT_EQ(DeskewBitmap(*image, -1, 2.2), 0);
    EXPECT_TRUE(SamePixels(*image, before));
  }
}

}  // namespace
}  // namespace pixtrel

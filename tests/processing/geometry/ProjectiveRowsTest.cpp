// The rows of a projective warp computed several pixels at a time equal those computed pixel by
// pixel, bit for bit, across the horizon and at the source's edges.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "processing/geometry/ProjectiveRowBlend.h"
#include "processing/geometry/ProjectiveRowPoints.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Destination-to-source maps onto a 37 x 23 source: gentle warps, a quarter turn, and strong
// perspective whose horizon crosses the rows, each varied at random; rows -5 .. 19 of 41 to 44
// pixels (every remainder of the four-pixel steps).
struct TRowCase {
  TProjectiveMatrix inverse;
  TRowProjection projection;
  int32_t count;
};

std::vector<TRowCase> RowCases() {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> around(-1, 1);
  const TProjectiveMatrix bases[] = {{0.92, 0.14, 3.5, -0.09, 0.97, 4.25, 0.0021, -0.0013, 1},
                                     {0, -1, 40, 1, 0, -3, 0, 0, 1},
                                     {1, 0, 0, 0, 1, 0, -0.125, 0.01, 1},
                                     {-2, 0.5, 30, 0.3, -1.5, 20, 0.05, -0.04, -1}};
  std::vector<TRowCase> cases;
  for (const TProjectiveMatrix& base : bases)
    for (int32_t trial = 0; trial < 25; ++trial) {
      TProjectiveMatrix inverse = base;
      for (double& value : inverse) value += trial == 0 ? 0 : around(random) * 0.02 * (value == 0 ? 0.1 : value);
      cases.push_back({inverse, {trial * 1.0 - 5, static_cast<double>(trial % 7 - 3), 37, 23}, 41 + trial % 4});
    }
  return cases;
}

TEST(ProjectRow, EqualsThePixelByPixelProjection) {
  int64_t inside = 0, outside = 0;
  int32_t trial = 0;
  for (const auto& [inverse, projection, count] : RowCases()) {
    ++trial;
    TRowSourcePoints fast, reference;
    ProjectRow(inverse, projection, count, fast);
    ProjectRowScalar(inverse, projection, count, reference);
    for (size_t x = 0; x < static_cast<size_t>(count); ++x) {
      ASSERT_EQ(fast.inside[x], reference.inside[x]) << "trial " << trial << " x " << x;
      if (!reference.inside[x]) {
        ++outside;
        continue;
      }
      ++inside;
      ASSERT_EQ(fast.column[x], reference.column[x]) << "trial " << trial << " x " << x;
      ASSERT_EQ(fast.row[x], reference.row[x]) << "trial " << trial << " x " << x;
      ASSERT_TRUE(SameBits(fast.u[x], reference.u[x])) << "trial " << trial << " x " << x;
      ASSERT_TRUE(SameBits(fast.v[x], reference.v[x])) << "trial " << trial << " x " << x;
      ASSERT_LT(reference.column[x], 37);
      ASSERT_LT(reference.row[x], 23);
    }
  }
  // Both kinds of points were compared.
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
}

// Destination rows prefilled with a marker: pixels that map outside keep it, the rest equal the
// scalar blend, in grey and colour, with points inside, on the last row and column, and outside.
TEST(BlendRow, EqualsThePixelByPixelBlend) {
  int64_t interior = 0, edge = 0;
  for (const int32_t channels : {1, 3}) {
    const TLinearBitmap source =
        testing::RandomImage(37, 23, channels == 3 ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8, 11);
    std::vector<const uint8_t*> rows;
    for (int32_t y = 0; y < source.Height(); ++y) rows.push_back(source.Row(y));
    const TBlendSource blendSource{rows, source.Width(), channels};
    int32_t trial = 0;
    for (const auto& [inverse, projection, count] : RowCases()) {
      ++trial;
      TRowSourcePoints points;
      ProjectRow(inverse, projection, count, points);
      std::vector<uint8_t> fast(static_cast<size_t>(count * channels), 0xA5), reference = fast;
      BlendRow(blendSource, points, count, fast.data());
      BlendRowScalar(blendSource, points, count, reference.data());
      ASSERT_EQ(fast, reference) << channels << " channels, trial " << trial;
      for (size_t x = 0; x < static_cast<size_t>(count); ++x)
        if (points.inside[x]) ++(points.column[x] < 36 && points.row[x] < 22 ? interior : edge);
    }
  }
  EXPECT_GT(interior, 1000);
  EXPECT_GT(edge, 20);
}

}  // namespace
}  // namespace pixtrel

// The two adaptive kernels against brute-force transcriptions of their formulas: no offset
// tables, no kernel cache, no sliding sums, no threads, and floating-point division for the
// weighted means. The deviation maps' smoothing is the correlation engine's own, tested with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::RandomImageInRange;
using testing::SamePixels;

// The source is read as one byte per pixel, so this applies only to 8-bit planes.
int32_t At(const TLinearBitmap& image, int32_t x, int32_t y) { return image.RowAddress(y)[x]; }

TLinearBitmap ReferencePyramid(const TLinearBitmap& source, int32_t windowSize, int32_t strength) {
  TLinearBitmap out(source);
  // Only pixels at least r from every border are filtered; the rest keep their source value.
  const int32_t r = windowSize / 2;
  // r(r + 1) is always even, so the integer division by 2 is exact. For r = 1, q = 1/3. A ramp
  // rising 8 per column then gives sx = 3 x 8 x 2 = 48 and gx = 16.
  const double q = 1.0 / ((r * (r + 1) * (2 * r + 1)) / 2);
  for (int32_t y = r; y <= source.Height() - r - 1; ++y)
    for (int32_t x = r; x <= source.Width() - r - 1; ++x) {
      double sx = 0, sy = 0;
      for (int32_t t = -r; t <= r; ++t)
        for (int32_t u = -r; u <= r; ++u) {
          sx += u * At(source, x + u, y + t);
          sy += t * At(source, x + u, y + t);
        }
      // gx and gy are the rounded absolute slopes. They steepen the pyramid along each axis.
      const double gx = std::nearbyint(std::fabs(sx) * q), gy = std::nearbyint(std::fabs(sy) * q);
      double weighted = 0, total = 0;
      for (int32_t t = -r; t <= r; ++t)
        for (int32_t u = -r; u <= r; ++u) {
          // The weight falls linearly from strength at the centre. Positions with d ≤ 0 drop out,
          // so a steep gradient leaves only the pixels along it. With strength ≤ 0, total stays 0
          // and the pixel is left as it was.
          const double d = strength - gx * std::abs(u) - gy * std::abs(t);
          if (d <= 0) continue;
          weighted += d * At(source, x + u, y + t);
          total += d;
        }
      // This takes the floating-point weighted mean, rounded with nearbyint.
      if (total > 0) out.RowAddress(y)[x] = static_cast<uint8_t>(std::nearbyint(weighted / total));
    }
  return out;
}

// round(2 s) of the A samples starting at (X, Y) along a row or down a column, s the population
// standard deviation about the mean.
double TwiceDeviation(const TLinearBitmap& source, int32_t x, int32_t y, int32_t a, bool horizontal) {
  double mean = 0;
  // With horizontal set, this walks along the row from x; otherwise it walks down the column from
  // y.
  for (int32_t i = 0; i < a; ++i) mean += horizontal ? At(source, x + i, y) : At(source, x, y + i);
  mean /= a;
  double squares = 0;
  for (int32_t i = 0; i < a; ++i) {
    const double d = (horizontal ? At(source, x + i, y) : At(source, x, y + i)) - mean;
    squares += d * d;
  }
  // This is the population deviation, divided by a. For example, 10 and 14 give a mean of 12, a
  // variance of 4, s = 2 and a result of 4.
  return std::nearbyint(2 * std::sqrt(squares / a));
}

TLinearBitmap ReferenceDeviationMap(const TLinearBitmap& source, int32_t a, bool horizontal) {
  TLinearBitmap map(source.Width(), source.Height(), TPixelFormat::Indexed8);
  // Positions no window reaches keep 255.
  map.Fill(255);
  const int32_t f = a / 2;
  for (int32_t y = 0; y < source.Height(); ++y)
    for (int32_t x = 0; x < source.Width(); ++x) {
      // A window is used only when all a samples lie inside the image.
      const bool fits = horizontal ? x + a <= source.Width() : y + a <= source.Height();
      if (!fits) continue;
      const double deviation = TwiceDeviation(source, x, y, a, horizontal);
      // Each window writes to its centre, f past its start along the direction measured. A
      // deviation of 255 or more leaves the 255 in place.
      if (deviation < 255) map.RowAddress(horizontal ? y : y + f)[horizontal ? x + f : x] = uint8_t(deviation);
    }
  FilterWithKernelExpression(map, a, a, nullptr, true, GaussBlurExpression(a / 2.0));
  return map;
}

TLinearBitmap ReferenceGauss(const TLinearBitmap& source, int32_t a, int32_t strength) {
  const TLinearBitmap horizontal = ReferenceDeviationMap(source, a, true);
  const TLinearBitmap vertical = ReferenceDeviationMap(source, a, false);
  TLinearBitmap out(source);
  const int32_t f = a / 2;
  // The strength passes through float before double, so the kernel widths come from the float
  // value.
  const double s = static_cast<float>(strength);
  for (int32_t y = f; y <= source.Height() - f - 1; ++y)
    for (int32_t x = f; x <= source.Width() - f - 1; ++x) {
      // A deviation of 0 gives a width equal to strength. Larger deviations narrow the kernel
      // along that axis only.
      const double wx = s / (At(horizontal, x, y) + 1), wy = s / (At(vertical, x, y) + 1);
      double weighted = 0, total = 0;
      for (int32_t t = -f; t <= f; ++t)
        for (int32_t u = -f; u <= f; ++u) {
          // The centre weight is always 1024. For example, strength 30 with deviation 9 gives wx =
          // 3, and at u = 2 the weight is round(exp(-4/9) x 1024) = 657.
          const double w = std::nearbyint(std::exp(-(u / wx) * (u / wx) - (t / wy) * (t / wy)) * 1024);
          weighted += w * At(source, x + u, y + t);
          total += w;
        }
      if (total > 0) out.RowAddress(y)[x] = static_cast<uint8_t>(std::nearbyint(weighted / total));
    }
  return out;
}

struct TReferenceCase {
  int32_t method;
  int32_t windowSize;
  int32_t strength;
};

class AdaptiveReference : public ::testing::TestWithParam<TReferenceCase> {};

TEST_P(AdaptiveReference, MatchesBruteForceOnRandomGrayImage) {
  const TReferenceCase c = GetParam();
  // Values 80 ... 143: deviations small enough for every case to smooth somewhere.
  const TLinearBitmap source = RandomImageInRange(32, 32, TPixelFormat::Indexed8, 1234, 80, 64);
  // The method chooses which reference transcription gives the expected bytes.
  const TLinearBitmap expected = c.method == kAdaptivePyramid ? ReferencePyramid(source, c.windowSize, c.strength)
                                                              : ReferenceGauss(source, c.windowSize, c.strength);
  TLinearBitmap actual(source);
  // The filter runs in place on a copy, so source stays available for the check that something
  // changed.
  AdaptiveFilterPlane(actual, c.windowSize, c.method, c.strength);
  EXPECT_TRUE(SamePixels(actual, expected));
  EXPECT_FALSE(SamePixels(actual, source)) << "the case filters nothing, so it shows nothing";
}

// Pyramid weights lose gx |u| + gy |t| from the strength. At window 15 the offsets reach 7, so a
// much larger strength keeps most of the window in play.
INSTANTIATE_TEST_SUITE_P(Kernels, AdaptiveReference,
                         ::testing::Values(TReferenceCase{kAdaptivePyramid, 3, 60},
                                           TReferenceCase{kAdaptivePyramid, 5, 100},
                                           TReferenceCase{kAdaptivePyramid, 15, 2000},
                                           TReferenceCase{kAdaptiveGauss, 5, 30}, TReferenceCase{kAdaptiveGauss, 9, 40},
                                           TReferenceCase{kAdaptiveGauss, 15, 100}),
                         [](const ::testing::TestParamInfo<TReferenceCase>& info) {
                           const TReferenceCase& c = info.param;
                           // This produces names such as Pyramid3Strength60. gtest needs each
                           // generated name to be unique and made only of letters, digits or
                           // underscores.
                           return std::string(c.method == kAdaptivePyramid ? "Pyramid" : "Gauss") +
                                  std::to_string(c.windowSize) + "Strength" + std::to_string(c.strength);
                         });

}  // namespace
}  // namespace pixtrel

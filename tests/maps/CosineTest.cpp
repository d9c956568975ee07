/*
 * Checks the discrete cosine transforms against independent references. The 2D forward transform
 * of TFloatMap::DCTRowsColumns is compared with FFTW's REDFT10 rescaled to the orthonormal form,
 * and the inverse must reproduce the input. DCT1D and IDCT1D are compared with the literal sums
 * evaluated in long double. A constant image and a single element give exact known results, and
 * DCTFromBitmap must equal Assign followed by the forward transform.
 */
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "maps/DiscreteCosine.h"
#include "maps/MapTestSupport.h"

namespace pixtrel {
namespace {

// The orthonormal 2D DCT-II through FFTW's REDFT10, which computes 2 sum x cos(...) per axis.
TFloatMap FFTWOrthonormalDCT(const TFloatMap& input) {
  // FFTW takes non-const arrays, so the const input is copied into a scratch map first.
  TFloatMap scratch(input), output(input.Width(), input.Height());
  // Height is passed first because FFTW's last dimension varies fastest, matching maps stored row
  // by row with x fastest.
  fftw_plan plan = fftw_plan_r2r_2d(input.Height(), input.Width(), scratch.Elements(), output.Elements(), FFTW_REDFT10,
                                    FFTW_REDFT10, FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  // REDFT10 returns twice the sum, so each axis is halved and scaled by sqrt(1/n) for k = 0 or
  // sqrt(2/n) otherwise; for n = 4 and k = 0 the factor is 0.5 / 2 = 0.25.
  auto factor = [](int32_t k, int32_t n) { return std::sqrt((k == 0 ? 1.0 : 2.0) / n) / 2; };
  for (int32_t y = 0; y < output.Height(); ++y)
    for (int32_t x = 0; x < output.Width(); ++x)
      output.ElementAt(x, y) *= factor(x, input.Width()) * factor(y, input.Height());
  return output;
}

// Returns the largest absolute difference and sets largest to the largest magnitude in b, so
// callers can form a tolerance relative to the reference's scale.
double MaxDifference(const TFloatMap& a, const TFloatMap& b, double& largest) {
  double worst = 0;
  largest = 0;
  for (int32_t i = 0; i < a.Count(); ++i) {
    worst = std::max(worst, std::fabs(a.Elements()[i] - b.Elements()[i]));
    largest = std::max(largest, std::fabs(b.Elements()[i]));
  }
  return worst;
}

TEST(DCT2D, AgreesWithFFTWAndRoundTrips) {
  // The sizes cover one-wide and one-high maps, odd sizes and larger square ones.
  const int32_t sizes[][2] = {{1, 1}, {7, 1}, {1, 9}, {5, 3}, {64, 48}, {256, 256}};
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> value(-100.0, 100.0);
  for (const auto& size : sizes) {
    TFloatMap input(size[0], size[1]);
    for (int32_t i = 0; i < input.Count(); ++i) input.Elements()[i] = value(random);
    const TFloatMap expected = FFTWOrthonormalDCT(input);
    TFloatMap transformed(input);
    transformed.DCTRowsColumns(false);
    double largest = 0;
    const double forwardError = MaxDifference(transformed, expected, largest);
    EXPECT_LE(forwardError, 1e-12 * largest) << size[0] << "x" << size[1];
    transformed.DCTRowsColumns(true);
    // The relative tolerance is now taken from the largest input magnitude, since the round trip
    // should return the input.
    const double roundTripError = MaxDifference(transformed, input, largest);
    EXPECT_LE(roundTripError, 1e-12 * largest);
  }
}

// The sums as written, in long double: the reference of both paths (direct and through the FFT).
std::vector<double> LiteralCosineSums(const std::vector<double>& input, bool inverse) {
  const size_t n = input.size();
  std::vector<double> output(n);
  for (size_t i = 0; i < n; ++i) {
    long double sum = 0;
    for (size_t j = 0; j < n; ++j) {
      // Forward sums over samples m = j for frequency k = i; the inverse swaps the roles, so its
      // per-frequency scale c must go inside the sum.
      const size_t k = inverse ? j : i, m = inverse ? i : j;
      const long double c = std::sqrt((k == 0 ? 1.0L : 2.0L) / n);
      sum += (inverse ? c : 1.0L) * input[j] *
             std::cos(3.14159265358979323846264338327950288L * k * (2 * m + 1) / (2 * n));
    }
    // The forward scale depends only on the output index, so it is applied once after summing.
    output[i] = static_cast<double>(inverse ? sum : std::sqrt((i == 0 ? 1.0L : 2.0L) / n) * sum);
  }
  return output;
}

TEST(DCT1D, BothPathsMatchTheSumsWithin1e12) {
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (const int32_t n : {2, 15, 16, 100, 512, 1024}) {
    std::vector<double> input(static_cast<size_t>(n)), output(input.size());
    for (auto& v : input) v = value(random);
    for (const bool inverse : {false, true}) {
      const std::vector<double> expected = LiteralCosineSums(input, inverse);
      if (inverse)
        IDCT1D(input.data(), output.data(), n);
      else
        DCT1D(input.data(), output.data(), n);
      double largest = 0, worst = 0;
      for (int32_t i = 0; i < n; ++i) {
        largest = std::max(largest, std::fabs(expected[i]));
        worst = std::max(worst, std::fabs(output[i] - expected[i]));
      }
      EXPECT_LE(worst, 1e-12 * largest) << "n=" << n << " inverse=" << inverse;
    }
  }
}

TEST(DCT2D, ConstantImageAndSingleElement) {
  TLinearBitmap image(3, 2, TPixelFormat::Indexed8);
  image.Fill(10);
  TFloatMap map;
  map.DCTFromBitmap(image);
  // Six samples of 10 give a DC coefficient of sqrt(1/6) * 60 = 10 * sqrt(6), about 24.49, and
  // every other coefficient is zero.
  EXPECT_NEAR(map.ElementAt(0, 0), 10 * std::sqrt(6.0), 1e-13);
  for (int32_t i = 1; i < 6; ++i) EXPECT_NEAR(map.Elements()[i], 0.0, 1e-13);
  map.DCTRowsColumns(true);
  for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(map.Elements()[i], 10.0, 1e-13);

  TFloatMap one = testing::FloatMapOf(1, 1, {3.25});
  one.DCTRowsColumns(false);
  // For n = 1 the scale is sqrt(1/1) = 1, so the value must come back exactly.
  EXPECT_EQ(one.Elements()[0], 3.25);
}

TEST(DCT2D, FromBitmapEqualsTransformOfItsSamples) {
  const TLinearBitmap image = testing::RandomGray8(17, 12, 8);
  TFloatMap fromImage, fromSamples;
  fromImage.DCTFromBitmap(image);
  fromSamples.Assign(image);
  fromSamples.DCTRowsColumns(false);
  // Exact equality is expected because both routes should run the same arithmetic on the same
  // samples.
  for (int32_t i = 0; i < fromImage.Count(); ++i) EXPECT_EQ(fromImage.Elements()[i], fromSamples.Elements()[i]);
}

}  // namespace
}  // namespace pixtrel

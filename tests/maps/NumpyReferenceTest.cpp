// Results against references computed by numpy and scipy (tests/data/maps/make_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/Eigen.h"
#include "maps/LinearSolve.h"
#include "maps/MapTestSupport.h"

namespace pixtrel {
namespace {

// Reads a fixture from the maps folder below PIXTREL_TEST_DATA.
TMatrix LoadReference(const std::string& name) {
  TMatrix m;
  m.LoadFromFile((std::filesystem::path(PIXTREL_TEST_DATA) / "maps" / name).string());
  return m;
}

TEST(NumpyReference, EigenMatchesEigh) {
  for (int32_t n = 2; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const std::string prefix = "eigh_" + std::to_string(n) + "_";
    const TMatrix a = LoadReference(prefix + "a.map");
    const TMatrix values = LoadReference(prefix + "values.map");
    const TMatrix vectors = LoadReference(prefix + "vectors.map");
    TMatrix ourVectors;
    TVector ourValues;
    Eigen(a, ourVectors, ourValues);
    for (int32_t k = 1; k <= n; ++k) {
      // The reference eigenvalues are stored as a single row, so value k sits at (1, k).
      EXPECT_NEAR(ourValues.Get(k), values.Get(1, k), 1e-13);
      // Eigenvectors are defined up to their sign.
      const double sign = ourVectors.Get(1, k) * vectors.Get(1, k) < 0 ? -1 : 1;
      for (int32_t r = 1; r <= n; ++r) EXPECT_NEAR(sign * ourVectors.Get(r, k), vectors.Get(r, k), 1e-12);
    }
  }
}

TEST(NumpyReference, SolveAndInverseMatchLinalg) {
  for (const int32_t n : {3, 8, 12}) {
    SCOPED_TRACE(n);
    const std::string prefix = "solve_" + std::to_string(n) + "_";
    TMatrix a = LoadReference(prefix + "a.map");
    const TMatrix x = LoadReference(prefix + "x.map");
    const TMatrix inverse = LoadReference(prefix + "inverse.map");
    TMatrix ourX;
    // SolveLinear also replaces a by its inverse, which is why a is compared with the inverse
    // fixture below.
    SolveLinear(a, LoadReference(prefix + "b.map"), ourX, true);
    for (int32_t r = 1; r <= n; ++r) {
      // The tolerance grows with |x| above 1: for x = 200 it is 2e-10.
      EXPECT_NEAR(ourX.Get(r, 1), x.Get(r, 1), 1e-12 * std::max(1.0, std::fabs(x.Get(r, 1))));
      for (int32_t c = 1; c <= n; ++c) EXPECT_NEAR(a.Get(r, c), inverse.Get(r, c), 1e-11);
    }
  }
}

TEST(ScipyReference, DistanceTransformSquaredEqualsEdt) {
  for (const char* density : {"0.01", "0.05"}) {
    SCOPED_TRACE(density);
    const TMatrix image = LoadReference(std::string("edt_") + density + "_image.map");
    const TMatrix squared = LoadReference(std::string("edt_") + density + "_squared.map");
    TLinearBitmap bitmap;
    // The fixture becomes a bitmap, and 0 is passed below as the background value.
    image.AssignTo(bitmap);
    TComplexMap map;
    map.DistanceTransform(bitmap, 0);
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        const TComplex v = map.ElementAt(x, y);
        // The squared length of the stored vector to the nearest object pixel must equal the
        // reference exactly; integer offsets keep both sides exact. The loops read a 64 x 64 area
        // of each fixture.
        EXPECT_EQ(v.re * v.re + v.im * v.im, squared.ElementAt(x, y)) << x << "," << y;
      }
  }
}

TEST(NumpyReference, StatisticsMapMatchesClippedWindows) {
  const TMatrix samples = LoadReference("stat_image.map");
  TLinearBitmap image;
  samples.AssignTo(image);
  for (const int32_t window : {3, 4, 9}) {
    SCOPED_TRACE(window);
    const TMatrix mean = LoadReference("stat_" + std::to_string(window) + "_mean.map");
    const TMatrix deviation = LoadReference("stat_" + std::to_string(window) + "_deviation.map");
    TComplexMap map;
    // re holds each window's mean and im its standard deviation, compared element by element.
    map.StatisticsMap(image, window);
    for (int32_t i = 0; i < map.Count(); ++i) {
      EXPECT_NEAR(map.Elements()[i].re, mean.Elements()[i], 1e-12);
      EXPECT_NEAR(map.Elements()[i].im, deviation.Elements()[i], 1e-12);
    }
  }
}

TEST(NumpyReference, CorrelationWithTheAsymmetricReflection) {
  const TMatrix source = LoadReference("corr_source.map");
  for (const char* shape : {"3x3", "4x5", "7x1", "1x9"}) {
    SCOPED_TRACE(shape);
    const TMatrix kernel = LoadReference(std::string("corr_") + shape + "_kernel.map");
    const TMatrix expected = LoadReference(std::string("corr_") + shape + "_result.map");
    // Each thread count must match the same reference.
    for (const int32_t threads : {1, 2}) {
      ProcessorCountOverride count(threads);
      TMatrix result;
      result.FilterFrom(source, kernel);
      for (int32_t i = 0; i < result.Count(); ++i) EXPECT_NEAR(result.Elements()[i], expected.Elements()[i], 1e-12);
    }
  }
}

}  // namespace
}  // namespace pixtrel

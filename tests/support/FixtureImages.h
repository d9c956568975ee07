#pragma once
// Reference images under tests/data and byte comparisons with a readable first difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::testing {

inline const std::string kFixtureFolder = std::string(PIXTREL_TEST_DATA) + "/";

// The image at Path below tests/data ("geometry/colour.png").
inline TLinearBitmap LoadFixtureImage(const std::string& path) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(kFixtureFolder + path);
  return image;
}

// Success when both images have the same size and format and no byte differs by more than
// Tolerance; otherwise the first byte that does.
inline ::testing::AssertionResult SamplesWithin(const TLinearBitmap& actual, const TLinearBitmap& expected,
                                                int32_t tolerance) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height() ||
      actual.PixelFormat() != expected.PixelFormat())
    return ::testing::AssertionFailure() << "size or format differs: " << actual.Width() << "x" << actual.Height()
                                         << " vs " << expected.Width() << "x" << expected.Height();
  const int32_t rowBytes = actual.Width() * actual.PixelSize();
  for (int32_t y = 0; y < actual.Height(); ++y)
    for (int32_t b = 0; b < rowBytes; ++b)
      if (std::abs(actual.Row(y)[b] - expected.Row(y)[b]) > tolerance)
        return ::testing::AssertionFailure()
               << "row " << y << " byte " << b << ": " << int{actual.Row(y)[b]} << " vs " << int{expected.Row(y)[b]};
  return ::testing::AssertionSuccess();
}

// Same size, format and pixel bytes.
inline ::testing::AssertionResult SamePixels(const TLinearBitmap& actual, const TLinearBitmap& expected) {
  return SamplesWithin(actual, expected, 0);
}

}  // namespace pixtrel::testing

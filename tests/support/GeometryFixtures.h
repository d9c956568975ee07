#pragma once
// The geometry reference files and a comparison by colour, for palette images whose colour map
// another tool may have reordered.
#include <gtest/gtest.h>

#include <string>

#include "image/LinearBitmap.h"
#include "support/FixtureImages.h"

namespace pixtrel::testing {

inline const std::string kGeometryFolder = std::string(PIXTREL_TEST_DATA) + "/geometry/";

inline TLinearBitmap LoadGeometryFixture(const std::string& name) {
  return LoadFixtureImage("geometry/" + name + ".png");
}

// Success when the images have the same size and every pixel the same colour; otherwise the
// first differing pixel.
inline ::testing::AssertionResult SameColors(const TLinearBitmap& actual, const TLinearBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "size differs: " << actual.Width() << "x" << actual.Height() << " vs "
                                         << expected.Width() << "x" << expected.Height();
  for (int32_t y = 0; y < actual.Height(); ++y)
    for (int32_t x = 0; x < actual.Width(); ++x)
      if (actual.GetPixelColor(x, y) != expected.GetPixelColor(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex
                                             << actual.GetPixelColor(x, y) << " vs " << expected.GetPixelColor(x, y);
  return ::testing::AssertionSuccess();
}

}  // namespace pixtrel::testing

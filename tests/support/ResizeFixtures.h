#pragma once
// The resize reference files and byte comparisons of resized images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::testing {

inline const std::string kResizeFolder = std::string(PIXTREL_TEST_DATA) + "/resize/";

inline TLinearBitmap LoadResizeFixture(const std::string& file) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(kResizeFolder + file);
  return image;
}

// Success when both images have the same size and format and no sample differs by more than
// Tolerance; otherwise the first sample that does.
inline ::testing::AssertionResult SamplesWithin(const TLinearBitmap& actual, const TLinearBitmap& expected,
                                                int32_t tolerance = 0) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height() ||
      actual.PixelFormat() != expected.PixelFormat())
    return ::testing::AssertionFailure() << "size or format differs: " << actual.Width() << "x" << actual.Height()
                                         << " vs " << expected.Width() << "x" << expected.Height();
  for (int32_t y = 0; y < actual.Height(); ++y)
    for (int32_t i = 0; i < actual.Width() * actual.PixelSize(); ++i) {
      const int32_t a = actual.Row(y)[i], e = expected.Row(y)[i];
      if (std::abs(a - e) > tolerance)
        return ::testing::AssertionFailure() << "row " << y << " byte " << i << ": " << a << " vs " << e;
    }
  return ::testing::AssertionSuccess();
}

}  // namespace pixtrel::testing

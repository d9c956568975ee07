#pragma once
// Loading the morphology reference files and comparing pixels with a readable first difference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::testing {

inline TLinearBitmap LoadMorphologyFixture(const std::string& name) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(std::string(PIXTREL_TEST_DATA) + "/morphology/" + name + ".png");
  return image;
}

// Success when the two images have the same size, format and pixel bytes; otherwise the first
// differing byte.
inline ::testing::AssertionResult SamePixels(const TLinearBitmap& actual, const TLinearBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height() ||
      actual.PixelFormat() != expected.PixelFormat())
    return ::testing::AssertionFailure() << "size or format differs: " << actual.Width() << "x" << actual.Height()
                                         << " vs " << expected.Width() << "x" << expected.Height();
  const int32_t rowBytes = actual.Width() * actual.PixelSize();
  for (int32_t y = 0; y < actual.Height(); ++y)
    for (int32_t b = 0; b < rowBytes; ++b)
      if (actual.Row(y)[b] != expected.Row(y)[b])
        return ::testing::AssertionFailure()
               << "row " << y << " byte " << b << ": " << int{actual.Row(y)[b]} << " vs " << int{expected.Row(y)[b]};
  return ::testing::AssertionSuccess();
}

}  // namespace pixtrel::testing

#pragma once
// The morphology reference files; SamePixels (FixtureImages.h) compares with them.
#include <string>

#include "image/LinearBitmap.h"
#include "support/FixtureImages.h"

namespace pixtrel::testing {

inline TLinearBitmap LoadMorphologyFixture(const std::string& name) {
  return LoadFixtureImage("morphology/" + name + ".png");
}

}  // namespace pixtrel::testing

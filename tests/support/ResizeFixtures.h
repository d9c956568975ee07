#pragma once
// The resize reference files (tests/data/resize, made by make_references.py there).
#include <string>

#include "support/FixtureImages.h"

namespace pixtrel::testing {

inline const std::string kResizeFolder = kFixtureFolder + "resize/";

inline TLinearBitmap LoadResizeFixture(const std::string& file) { return LoadFixtureImage("resize/" + file); }

}  // namespace pixtrel::testing

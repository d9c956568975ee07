#include "image/LoadLimits.h"

#include <algorithm>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {
TLoadLimits& Limits() {
  static TLoadLimits limits = kDefaultLoadLimits;
  return limits;
}
}  // namespace

const TLoadLimits& CurrentLoadLimits() { return Limits(); }

void SetLoadLimits(const TLoadLimits& limits) { Limits() = limits; }

void CheckPixelLimit(int64_t pixels) {
  if (pixels > CurrentLoadLimits().MaxPixels) RaiseOutOfMemory();
}

bool DeclaredPixelsFit(int64_t pixels, int64_t inputBytes) {
  // Compared by division: the product could overflow for a huge ratio.
  return pixels / std::max<int64_t>(inputBytes, 1) < CurrentLoadLimits().MaxPixelsPerInputByte;
}

}  // namespace pixtrel

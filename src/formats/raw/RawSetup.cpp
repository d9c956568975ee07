#include "formats/raw/RawSetup.h"

#include <algorithm>
#include <cmath>

namespace pixtrel {

namespace {

constexpr int64_t kLargestSide = 32768;

// floor(sqrt(N)) exactly, also where a double's square root rounds up.
int64_t IntegerSquareRoot(int64_t n) {
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root;
}

}  // namespace

TRawSetup ProposeRawSetup(int64_t fileSize, bool interleaved) {
  TRawSetup setup;
  setup.Interleaved = interleaved;
  if (fileSize <= 0) return setup;  // one 8-bit pixel: the divisor search has nothing to start from
  const bool color = fileSize % 3 == 0;
  setup.Format = color ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8;
  const int64_t pixels = color ? fileSize / 3 : fileSize;
  const int64_t root = std::min(IntegerSquareRoot(pixels), kLargestSide);
  const int64_t widest = std::min(kLargestSide, pixels / 2);
  for (int64_t width = root; width <= widest; ++width)
    if (pixels % width == 0) {
      setup.Width = static_cast<int32_t>(width);
      setup.Height = static_cast<int32_t>(pixels / width);
      return setup;
    }
  for (int64_t height = root; height >= 2; --height)
    if (pixels % height == 0) {
      setup.Height = static_cast<int32_t>(height);
      setup.Width = static_cast<int32_t>(pixels / height);
      return setup;
    }
  // No divisor: a square of the root, the bytes left over taken as header.
  setup.Width = setup.Height = static_cast<int32_t>(root);
  setup.HeaderSize = static_cast<int32_t>(fileSize - root * root * (color ? 3 : 1));
  return setup;
}

TRawSetup TRawSetupMemory::ProposalFor(int64_t fileSize) {
  if (fileSize != lastFileSize_) {
    lastFileSize_ = fileSize;
    remembered_ = ProposeRawSetup(fileSize, remembered_.Interleaved);
  }
  return remembered_;
}

}  // namespace pixtrel

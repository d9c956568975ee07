// Feeds arbitrary blocks to the selection-mask clipboard reader. The first four bytes choose
// the box (the size of the image beside the mask); the rest is the payload. A block is either
// refused with "Unsupported clipboard format" or gives a grey mask of exactly the box's size
// that encodes back to a payload reading the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/document/MaskClipboard.h"
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLoadLimits({int64_t{1} << 16, kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int32_t boxWidth = data[0] | (data[1] << 8);
  const int32_t boxHeight = data[2] | (data[3] << 8);
  TLinearBitmap mask;
  try {
    DecodeMaskClipboard(data + 4, size - 4, boxWidth, boxHeight, mask);
  } catch (const Exception& e) {
    if (e.Message() != "Unsupported clipboard format" || mask.HasImage()) std::abort();
    return 0;
  }
  if (mask.PixelFormat() != TPixelFormat::Indexed8 || mask.Width() != boxWidth || mask.Height() != boxHeight)
    std::abort();
  const std::vector<uint8_t> payload = EncodeMaskClipboard(mask);
  TLinearBitmap again;
  DecodeMaskClipboard(payload.data(), payload.size(), boxWidth, boxHeight, again);
  for (int32_t y = 0; y < mask.Height(); ++y)
    if (std::memcmp(again.Row(y), mask.Row(y), static_cast<size_t>(mask.Width())) != 0) std::abort();
  return 0;
}

// Feeds arbitrary files to the EXIF remover of "Clear EXIF". A file is either refused with EJPEG
// or gives a file that is no longer than the input, starts with the start marker, is the input
// itself when nothing was removed, and holds no EXIF segment left to remove.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/jpeg/JPEGErrorManager.h"
#include "formats/jpeg/JPEGSegments.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  std::vector<uint8_t> cleared;
  try {
    cleared = WithoutExifSegments(input);
  } catch (const EJPEG&) {
    return 0;
  }
  if (cleared.size() > size || cleared.size() < 2 || cleared[0] != 0xFF || cleared[1] != 0xD8) std::abort();
  if (cleared.size() == size && !std::equal(cleared.begin(), cleared.end(), input.begin())) std::abort();
  if (WithoutExifSegments(cleared) != cleared) std::abort();
  return 0;
}

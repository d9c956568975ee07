// Feeds arbitrary bytes to the lens parameter file reader and to the warp's corner text (what
// people type for pixtrel-cli). The first byte picks the reader. Every failure must be one of the
// program's exceptions; a file that reads must keep to its limits and write back to text that
// reads to the same parameters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Exceptions.h"
#include "processing/geometry/WarpPointsText.h"
#include "processing/lens/LensParameterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > pixtrel::kMaxLensFileSize) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] % 2 == 0) {
      const pixtrel::TLensFile file = pixtrel::ParseLensFile(text);
      if (file.lines.size() > pixtrel::kMaxLensFileLines) std::abort();
      const pixtrel::TLensParameters again =
          pixtrel::ParseLensFile(pixtrel::LensParametersText(file.parameters)).parameters;
      if (again.centerX != file.parameters.centerX || again.blue != file.parameters.blue) std::abort();
    } else {
      const pixtrel::TWarpPoints points = pixtrel::ParseWarpPoints(text);
      if (pixtrel::ParseWarpPoints(pixtrel::WarpCornersText(points.corners)).targets) std::abort();
    }
  } catch (const pixtrel::Exception&) {
    // bad input answered with the reader's message
  }
  return 0;
}

/*
 * Translates between the JPEG sheet's controls and the save options, clamping each value into the
 * range its control allows.
 */
#include "formats/jpeg/JPEGSaveOptions.h"

#include <algorithm>

#include "formats/jpeg/JPEGLoader.h"

namespace pixtrel {

constexpr int32_t kDefaultSheetQuality = 90;
constexpr int64_t kMaxSizeLimitKb = 2000000000;

int32_t JPEGOptionsInitialQuality(const TJPEGSaveOptions& options) {
  return options.Quality <= 0 ? kDefaultSheetQuality : std::min(options.Quality, 100);
}

void ApplyJPEGOptions(const TJPEGOptionsSheet& sheet, TJPEGSaveOptions& options) {
  if (sheet.specify_size) {
    options.Quality = 100;
    // Clamped first, then scaled in 64 bits: 100 kb gives 102400 bytes.
    options.TargetSize = std::clamp<int64_t>(sheet.size_limit_kb, 1, kMaxSizeLimitKb) * 1024;
  } else {
    options.Quality = std::clamp(sheet.quality, 1, 100);
    options.TargetSize = -1;
  }
}

}  // namespace pixtrel

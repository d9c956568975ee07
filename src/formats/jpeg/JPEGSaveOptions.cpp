#include "formats/jpeg/JPEGSaveOptions.h"

#include <algorithm>

#include "formats/jpeg/JPEGLoader.h"

namespace pixtrel {

constexpr int32_t kDefaultSheetQuality = 90;
constexpr int64_t kMaxSizeLimitKb = 2000000000;

int32_t JPEGOptionsInitialQuality(const TJPEGLoader& loader) {
  return loader.Quality <= 0 ? kDefaultSheetQuality : std::min(loader.Quality, 100);
}

void ApplyJPEGOptions(const TJPEGOptionsSheet& sheet, TJPEGLoader& loader) {
  if (sheet.specify_size) {
    loader.Quality = 100;
    loader.TargetSize = std::clamp<int64_t>(sheet.size_limit_kb, 1, kMaxSizeLimitKb) * 1024;
  } else {
    loader.Quality = std::clamp(sheet.quality, 1, 100);
    loader.TargetSize = -1;
  }
}

}  // namespace pixtrel

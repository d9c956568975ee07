#pragma once
// The "JPEG" sheet of the file-format options: how its controls set the JPEG save options'
// quality and target size before a save.
#include <cstdint>

namespace pixtrel {

struct TJPEGSaveOptions;

struct TJPEGOptionsSheet {
  int32_t quality = 90;         // JPEGQualityTrackBar, 1..100
  bool specify_size = false;    // "&Specify file size:"
  int64_t size_limit_kb = 100;  // JPEGSizeLimitEdit, 1..2,000,000,000 ("kb")
};

// The track bar's position when the sheet is created: the options' quality, 90 when unset.
int32_t JPEGOptionsInitialQuality(const TJPEGSaveOptions& options);

// With a size limit: quality 100 and target size = limit x 1024 (in 64 bits: the largest limit
// is far beyond 32 bits). Otherwise the track bar's quality and no target size.
void ApplyJPEGOptions(const TJPEGOptionsSheet& sheet, TJPEGSaveOptions& options);

}  // namespace pixtrel

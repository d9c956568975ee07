/*
 * Maps file-name extensions to map formats and keeps the process-wide load limit in an atomic, so
 * readers on any thread see the last value SetMapLoadLimit stored.
 */
#include "maps/MapFileFormat.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "maps/BaseFloatMap.h"

namespace pixtrel {

const char* const kMapOpenFilter = "Map/matrix (*.map,*.mat,*.txt,*.csv)|*.map;*.mat;*.txt;*.csv|";
const char* const kMapSaveFilter = "Pixtrel map (*.map)|*.map|Text file (*.txt)|*.txt|";

namespace {
std::atomic<int64_t> mapLoadLimit{kMaxMapBytes};
}

uint8_t MapFormatForSaving(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  if (extension == "MAT") return kMapFormatMatlab;
  if (extension == "MAP") return kMapFormatOwn;
  if (extension == "TXT") return kMapFormatText;
  // Any other extension, or none at all, raises.
  RaiseUnsupportedFileFormat();
}

uint8_t MapFormatForLoading(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  if (extension == "MAT") return kMapFormatMatlab;
  if (extension == "MAP") return kMapFormatOwn;
  // Loading never refuses: any unknown extension is tried as text.
  return kMapFormatText;
}

bool IsMapFile(const std::string& fileName) {
  std::string filter = kMapOpenFilter;
  std::transform(filter.begin(), filter.end(), filter.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string extension = UpperCaseExtension(fileName);
  // For "a.csv" the pattern is "*.CSV", which the filter contains. A name without an extension
  // searches for "*", which the filter contains too.
  const std::string pattern = extension.empty() ? "*" : "*." + extension;
  return filter.find(pattern) != std::string::npos;
}

int64_t MapLoadLimit() noexcept { return mapLoadLimit.load(); }
void SetMapLoadLimit(int64_t bytes) noexcept { mapLoadLimit.store(bytes); }

}  // namespace pixtrel

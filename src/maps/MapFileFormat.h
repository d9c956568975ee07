#pragma once
// Which map file format a file name selects, and the limit every map reader checks before it
// allocates.
#include <cstdint>
#include <string>

namespace pixtrel {

// Saving: "MAP" -> own format, "TXT" -> text, "MAT" -> Matlab (which the writers then refuse);
// any other extension raises the plain error "Unsupported file format".
uint8_t MapFormatForSaving(const std::string& fileName);
// Loading: "MAT" -> Matlab, "MAP" -> own format, anything else -> text.
uint8_t MapFormatForLoading(const std::string& fileName);
// True when the extension is one of the map filter's (MAP, MAT, TXT, CSV) or the name has none.
bool IsMapFile(const std::string& fileName);

// The filters of the open and save dialogs for maps.
extern const char* const kMapOpenFilter;
extern const char* const kMapSaveFilter;

// Largest element data (bytes, as doubles or complex pairs) a map reader accepts; beyond it the
// reader raises "Out of memory" before allocating. kMaxMapBytes unless lowered (fuzz targets).
int64_t MapLoadLimit() noexcept;
void SetMapLoadLimit(int64_t bytes) noexcept;

}  // namespace pixtrel

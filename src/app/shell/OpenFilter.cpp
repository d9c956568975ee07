/*
 * Assembles the open dialog's filter from translated captions and the registry's combined load
 * filter, provides the map and matrix entry, and splits filters at "|".
 */
#include "app/shell/OpenFilter.h"

#include "app/translation/ResourceStrings.h"
#include "base/TextFormat.h"

namespace pixtrel {

std::string BuildOpenFilter(std::string_view registryLoadFilter) {
  std::string filter = LoadResString(TResId::SAllFiles) + "|*.*|";
  if (!registryLoadFilter.empty()) {
    // The registry text begins with its pattern list and closing parenthesis, so the caption plus
    // " (" completes the entry.
    filter += LoadResString(TResId::SKnownImageFormats) + " (" + std::string(registryLoadFilter);
    // Ensures a "|" ends the registry part before the map entry is appended.
    if (filter.back() != '|') filter += '|';
  }
  return filter + MapFilesFilter();
}

std::string MapFilesFilter() { return LoadResString(TResId::SMapMatrixFiles) + "|*.map;*.mat;*.txt;*.csv|"; }

std::vector<std::string_view> SplitFilter(std::string_view filter) { return SplitOn(filter, '|'); }

}  // namespace pixtrel

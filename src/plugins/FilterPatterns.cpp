/*
 * Checks whether an open-dialog filter names a given extension as a whole pattern.
 */
#include "plugins/FilterPatterns.h"

#include <cctype>

#include "base/PathUtils.h"

namespace pixtrel {

bool FilterNamesExtension(const std::string& filter, const std::string& ext) {
  if (ext.empty()) return false;
  // Only the filter is upper-cased. Ext is used as given, so it must already be upper-case to
  // match.
  const std::string upperFilter = UpperCase(filter);
  const std::string pattern = "*." + ext;
  for (size_t at = upperFilter.find(pattern); at != std::string::npos; at = upperFilter.find(pattern, at + 1)) {
    const size_t after = at + pattern.size();
    if (after >= upperFilter.size()) return true;
    const auto next = static_cast<unsigned char>(upperFilter[after]);
    // A match counts when it ends the text or is followed by anything but a letter, digit or '_'.
    // With ext TIF, "*.TIFF" is skipped at 'F', while "*.TIF;" is accepted.
    if (!std::isalnum(next) && next != '_') return true;
  }
  return false;
}

}  // namespace pixtrel

#include "app/shell/OpenFilter.h"

#include "app/translation/ResourceStrings.h"

namespace pixtrel {

std::string BuildOpenFilter(std::string_view registryLoadFilter) {
  std::string filter = LoadResString(TResId::SAllFiles) + "|*.*|";
  if (!registryLoadFilter.empty()) {
    filter += LoadResString(TResId::SKnownImageFormats) + " (" + std::string(registryLoadFilter);
    if (filter.back() != '|') filter += '|';
  }
  filter += LoadResString(TResId::SMapMatrixFiles) + "|*.map;*.mat;*.txt;*.csv|";
  return filter;
}

std::vector<std::string_view> SplitFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

}  // namespace pixtrel

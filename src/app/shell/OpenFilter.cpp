#include "app/shell/OpenFilter.h"

#include "app/translation/ResourceStrings.h"

namespace pixtrel {

std::string BuildOpenFilter(std::string_view registry_load_filter) {
  std::string filter = LoadResString(TResId::SAllFiles) + "|*.*|";
  if (!registry_load_filter.empty()) {
    filter += LoadResString(TResId::SKnownImageFormats) + " (" + std::string(registry_load_filter);
    if (filter.back() != '|') filter += '|';
  }
  filter += LoadResString(TResId::SMapMatrixFiles) + "|*.map;*.mat;*.txt;*.csv|";
  return filter;
}

}  // namespace pixtrel

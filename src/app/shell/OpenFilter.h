#pragma once
// The open dialog's filter: every file, the formats the loader registry reads, and maps.
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

// registry_load_filter is the registry's combined load filter ("<list>)|<list>|desc|pattern|...|"),
// which follows a caption and an opening parenthesis.
std::string BuildOpenFilter(std::string_view registryLoadFilter);

// The filter entry of the map and matrix files: "Map/matrix (...)|*.map;*.mat;*.txt;*.csv|".
std::string MapFilesFilter();

// A filter's parts between the "|" marks: description, patterns, description, patterns, ...
std::vector<std::string_view> SplitFilter(std::string_view filter);

}  // namespace pixtrel

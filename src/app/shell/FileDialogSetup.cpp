#include "app/shell/FileDialogSetup.h"

#include "app/shell/OpenFilter.h"

#include <vector>

namespace pixtrel {

namespace {
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

// Index of the first filter entry whose pattern list holds "*.ext" as a whole pattern.
int FilterIndexOf(std::string_view filter, std::string_view extension) {
  const std::vector<std::string_view> parts = SplitFilter(filter);
  const std::string wanted = "*." + LowerAscii(extension);
  for (size_t entry = 0; entry * 2 + 1 < parts.size(); ++entry) {
    const std::string patterns = LowerAscii(parts[entry * 2 + 1]);
    size_t start = 0;
    while (start <= patterns.size()) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      if (patterns.compare(start, end - start, wanted) == 0) return static_cast<int>(entry);
      start = end + 1;
    }
  }
  return 0;
}
}  // namespace

TFileDialogStart OpenDialogStart(std::string_view path, bool (*folderExists)(const std::string&)) {
  TFileDialogStart start;
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) {
    start.file_name = std::string(path);
  } else {
    start.folder = std::string(path.substr(0, slash + 1));
    start.file_name = std::string(path.substr(slash + 1));
  }
  const bool usableFolder = start.folder.empty() || folderExists(start.folder);
  if (!usableFolder || path.find_first_of("|<>\"") != std::string_view::npos) start.file_name.clear();
  return start;
}

TFileDialogStart SaveDialogStart(std::string_view path, std::string_view filter,
                                 bool (*folderExists)(const std::string&)) {
  TFileDialogStart start = OpenDialogStart(path, folderExists);
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  std::string_view extension;
  if (dot != std::string_view::npos && dot > 0) extension = name.substr(dot + 1);
  if (!start.file_name.empty() && dot != std::string_view::npos && dot > 0) start.file_name.resize(dot);
  start.default_suffix = extension.empty() ? "A" : std::string(extension);
  start.filter_index = extension.empty() ? 0 : FilterIndexOf(filter, extension);
  return start;
}

}  // namespace pixtrel

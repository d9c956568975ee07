/*
 * Prepares the start folder, file name and filter entry of the file dialogs, and completes a typed
 * save name from the chosen filter. Filters come through SplitFilter, taking every second part
 * from index 1 as an entry's ";"-separated pattern list, and patterns and extensions are compared
 * in ASCII lower case. SaveDialogStart builds on OpenDialogStart, and SaveNameForFilter uses the
 * same entry numbering that FilterIndexOf returns.
 */
#include "app/shell/FileDialogSetup.h"

#include "app/shell/OpenFilter.h"

#include <algorithm>
#include <vector>

namespace pixtrel {

namespace {
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

// The patterns of each filter entry, lower case: "*.png;*.PNG" -> {"*.png", "*.png"}.
std::vector<std::vector<std::string>> EntryPatterns(std::string_view filter) {
  const std::vector<std::string_view> parts = SplitFilter(filter);
  std::vector<std::vector<std::string>> entries;
  // The bound entry * 2 + 1 skips a final description that has no pattern part.
  for (size_t entry = 0; entry * 2 + 1 < parts.size(); ++entry) {
    const std::string patterns = LowerAscii(parts[entry * 2 + 1]);
    std::vector<std::string>& list = entries.emplace_back();
    size_t start = 0;
    // The "<=" keeps a final empty piece: "*.png;" gives "*.png" and "", and an empty list gives
    // one empty pattern.
    while (start <= patterns.size()) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      list.push_back(patterns.substr(start, end - start));
      start = end + 1;
    }
  }
  return entries;
}

// Index of the first filter entry whose pattern list holds "*.ext" as a whole pattern, or -1.
int FindFilterEntry(std::string_view filter, std::string_view extension) {
  const std::string wanted = "*." + LowerAscii(extension);
  const std::vector<std::vector<std::string>> entries = EntryPatterns(filter);
  for (size_t entry = 0; entry < entries.size(); ++entry)
    for (const std::string& pattern : entries[entry])
      if (pattern == wanted) return static_cast<int>(entry);
  return -1;
}

int FilterIndexOf(std::string_view filter, std::string_view extension) {
  // An extension that no entry holds falls back to entry 0.
  return std::max(0, FindFilterEntry(filter, extension));
}

// The extension of a "*.ext" pattern naming one concrete extension, else empty.
std::string_view ConcreteExtension(std::string_view pattern) {
  // Example: "*.png" gives "png", while "*.*" and "*.jp?g" give nothing because they match more
  // than one extension.
  if (!pattern.starts_with("*.") || pattern.size() < 3) return {};
  const std::string_view extension = pattern.substr(2);
  if (extension.find_first_of("*?[") != std::string_view::npos) return {};
  return extension;
}

// The extension of the name after its folder ("" for none, or for a name that starts with the dot).
std::string_view ExtensionOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // Example: "/a/b.tar.gz" gives "gz", while "/a/.profile", "/a/b" and "/a/b." give "".
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}
}  // namespace

TFileDialogStart OpenDialogStart(std::string_view path, bool (*folderExists)(const std::string&)) {
  TFileDialogStart start;
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) {
    start.file_name = std::string(path);
  } else {
    // The folder keeps its trailing slash: "/tmp/a.png" gives "/tmp/" and "a.png"; a path without
    // a slash has no folder, which is never checked.
    start.folder = std::string(path.substr(0, slash + 1));
    start.file_name = std::string(path.substr(slash + 1));
  }
  const bool usableFolder = start.folder.empty() || folderExists(start.folder);
  // A missing folder, or a path holding |, <, > or a double quote, leaves only the folder.
  if (!usableFolder || path.find_first_of("|<>\"") != std::string_view::npos) start.file_name.clear();
  return start;
}

TFileDialogStart SaveDialogStart(std::string_view path, std::string_view filter,
                                 bool (*folderExists)(const std::string&)) {
  TFileDialogStart start = OpenDialogStart(path, folderExists);
  const std::string_view extension = ExtensionOf(path);
  // Example: "a.png" becomes "a" (5 − 3 − 1 = 1 character); a name already cleared stays empty.
  if (!start.file_name.empty() && !extension.empty())
    start.file_name.resize(start.file_name.size() - extension.size() - 1);
  start.filter_index = extension.empty() ? 0 : FilterIndexOf(filter, extension);
  return start;
}

std::string SaveNameForFilter(std::string_view typedPath, std::string_view filter, int chosenEntry) {
  const std::string_view typed = ExtensionOf(typedPath);
  // A typed extension that any entry holds wins over the chosen entry, so "x.png" stays as typed
  // even with another entry chosen.
  if (!typed.empty() && FindFilterEntry(filter, typed) >= 0) return std::string(typedPath);
  const std::vector<std::vector<std::string>> entries = EntryPatterns(filter);
  if (chosenEntry < 0 || static_cast<size_t>(chosenEntry) >= entries.size()) return std::string(typedPath);
  // Otherwise the entry's first concrete extension is appended: "photo" with "*.jpg;*.jpeg" gives
  // "photo.jpg", "photo.txt" gives "photo.txt.jpg", and an entry of only wildcards leaves the name
  // as typed.
  for (const std::string& pattern : entries[static_cast<size_t>(chosenEntry)])
    if (const std::string_view extension = ConcreteExtension(pattern); !extension.empty())
      return std::string(typedPath) + "." + std::string(extension);
  return std::string(typedPath);
}

}  // namespace pixtrel

/*
 * Keeps recent paths in paths_, newest first and at most kMaxCount. The list is read from and
 * written to the setting text, where each path is ended by "|", and Add updates it. Caption, Hint
 * and IsEnabled turn one index into menu data.
 */
#include "app/shell/RecentFileList.h"

#include <algorithm>

#include "app/translation/ResourceStrings.h"
#include "base/TextFormat.h"

namespace pixtrel {

void TRecentFileList::LoadFromSetting(std::string_view text) {
  paths_.clear();
  size_t start = 0;
  // Each path ends at a "|": "a|b|c" yields "a" and "b", and "c" is dropped; "||" yields an empty
  // path, which IsEnabled turns off.
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    // Beyond the cap, paths are skipped while the loop runs to the end of the text.
    if (paths_.size() < kMaxCount) paths_.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string TRecentFileList::SettingText() const {
  std::string text;
  for (const auto& path : paths_) text += path + "|";
  return text;
}

void TRecentFileList::Add(std::string_view path) {
  // Comparison is exact, so paths differing only in case are kept as separate entries.
  const auto found = std::find(paths_.begin(), paths_.end(), path);
  if (found != paths_.end()) paths_.erase(found);
  paths_.insert(paths_.begin(), std::string(path));
  // The sixth entry, the oldest, is dropped after insertion.
  if (paths_.size() > kMaxCount) paths_.resize(kMaxCount);
}

std::string TRecentFileList::Caption(size_t index) const {
  // at() throws std::out_of_range for an index beyond the list.
  const std::string& path = paths_.at(index);
  const size_t slash = path.find_last_of('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  // With three entries, index 0 (the newest) is numbered "3"; "a&b.png" becomes "3 a&&b.png".
  std::string caption = IntToStr(static_cast<int64_t>(paths_.size() - index)) + " ";
  for (char c : name) {
    caption += c;
    if (c == '&') caption += '&';
  }
  return caption;
}

std::string TRecentFileList::Hint(size_t index) const {
  return LoadResString(TResId::SOpenHint) + " " + paths_.at(index);
}

bool TRecentFileList::IsEnabled(size_t index, const std::function<bool(const std::string&)>& fileExists) const {
  const std::string& path = paths_.at(index);
  // An empty path short-circuits, so fileExists is never asked about "".
  return !path.empty() && fileExists(path);
}

}  // namespace pixtrel

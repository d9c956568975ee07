#pragma once
// The list of recently opened files shown at the end of the File menu: at most five full paths,
// newest first, stored in the setting "RecentFileList" as each path followed by "|".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

class TRecentFileList {
public:
  static constexpr size_t kMaxCount = 5;

  // Splits at every "|"; the text after the last "|" is ignored; at most kMaxCount paths kept.
  void LoadFromSetting(std::string_view text);
  std::string SettingText() const;

  // Puts the path at the front; a path already listed moves there; the oldest beyond five drops.
  void Add(std::string_view path);

  const std::vector<std::string>& Paths() const { return paths_; }
  size_t Count() const { return paths_.size(); }

  // Menu caption of entry index: its number (count - index), a blank and the file name with
  // every "&" doubled so it is not taken for an accelerator marker.
  std::string Caption(size_t index) const;
  // Menu hint: "Open " + the full path.
  std::string Hint(size_t index) const;
  // An entry is offered when its path is not empty and the file exists.
  bool IsEnabled(size_t index, const std::function<bool(const std::string&)>& fileExists) const;

private:
  std::vector<std::string> paths_;
};

}  // namespace pixtrel

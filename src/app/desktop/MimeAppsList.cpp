/*
 * Keeps mimeapps.list as raw lines and edits them one at a time. Group headers and key lines are
 * matched on trimmed text, and a key's value is a semicolon list of desktop ids. Get reads the
 * first matching line, and Set rewrites, inserts or erases a single line; Prefer combines the two,
 * while Withdraw edits every matching line through KeyLines. Text joins the lines back, each
 * followed by a newline.
 */
#include "app/desktop/MimeAppsList.h"

#include <algorithm>

namespace pixtrel {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsGroupHeader(std::string_view line) {
  line = Trim(line);
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The key of a "key=value" line, or "" for other lines.
std::string_view KeyOf(std::string_view line) {
  const size_t equals = line.find('=');
  // A comment that contains "=" yields no key.
  if (equals == std::string_view::npos || IsGroupHeader(line) || Trim(line).starts_with("#")) return {};
  return Trim(line.substr(0, equals));
}

std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  size_t start = 0;
  // "<=" lets the piece after the last ";" be read too: "a;b;" gives "a", "b" and an empty piece,
  // which is dropped.
  while (start <= value.size()) {
    const size_t end = std::min(value.find(';', start), value.size());
    const std::string_view item = Trim(value.substr(start, end - start));
    if (!item.empty()) items.emplace_back(item);
    start = end + 1;
  }
  return items;
}

}  // namespace

TMimeAppsList::TMimeAppsList(std::string_view text) {
  size_t start = 0;
  // A final newline yields no empty last line, and Text adds one back: "a\nb\n" gives "a", "b" and
  // then "a\nb\n" again.
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines_.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<size_t> TMimeAppsList::KeyLines(std::string_view group, std::string_view key) const {
  std::vector<size_t> found;
  bool inGroup = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    if (IsGroupHeader(line)) {
      const std::string_view name = Trim(line);
      // Every header resets inGroup, so a group that appears again later in the file is searched
      // as well.
      inGroup = name.substr(1, name.size() - 2) == group;
    } else if (inGroup && KeyOf(line) == key) {
      found.push_back(i);
    }
  }
  return found;
}

long TMimeAppsList::FindKey(std::string_view group, std::string_view key, long& groupLine) const {
  groupLine = -1;
  // groupLine gets only the first header of the group.
  for (size_t i = 0; i < lines_.size() && groupLine < 0; ++i) {
    const std::string_view name = Trim(lines_[i]);
    if (IsGroupHeader(name) && name.substr(1, name.size() - 2) == group) groupLine = static_cast<long>(i);
  }
  const std::vector<size_t> found = KeyLines(group, key);
  return found.empty() ? -1 : static_cast<long>(found.front());
}

std::vector<std::string> TMimeAppsList::Get(std::string_view group, std::string_view key) const {
  long groupLine = -1;
  const long index = FindKey(group, key, groupLine);
  if (index < 0) return {};
  const std::string_view line = lines_[static_cast<size_t>(index)];
  return SplitList(line.substr(line.find('=') + 1));
}

void TMimeAppsList::Set(std::string_view group, std::string_view key, const std::vector<std::string>& ids) {
  long groupLine = -1;
  const long index = FindKey(group, key, groupLine);
  if (ids.empty()) {
    // Only the first line of the key is removed when the list becomes empty; the group header
    // stays.
    if (index >= 0) lines_.erase(lines_.begin() + index);
    return;
  }
  std::string line = std::string(key) + "=";
  for (const std::string& id : ids) line += id + ";";
  if (index >= 0) {
    lines_[static_cast<size_t>(index)] = line;
  } else if (groupLine >= 0) {
    // A new key goes right after the group's first header.
    lines_.insert(lines_.begin() + groupLine + 1, line);
  } else {
    // A blank line separates a new group from earlier text.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(group) + "]");
    lines_.push_back(line);
  }
}

void TMimeAppsList::Prefer(std::string_view group, std::string_view key, std::string_view desktopId) {
  std::vector<std::string> ids = Get(group, key);
  // Removing before inserting keeps desktopId just once: [a, p, b] preferring p gives [p, a, b].
  ids.erase(std::remove(ids.begin(), ids.end(), desktopId), ids.end());
  ids.insert(ids.begin(), std::string(desktopId));
  Set(group, key, ids);
}

void TMimeAppsList::Withdraw(std::string_view group, std::string_view key, std::string_view desktopId) {
  const std::vector<size_t> found = KeyLines(group, key);
  // From the last line up, so that erasing a line leaves the earlier indices valid.
  for (auto at = found.rbegin(); at != found.rend(); ++at) {
    std::string& line = lines_[*at];
    std::vector<std::string> ids = SplitList(std::string_view(line).substr(line.find('=') + 1));
    const auto end = std::remove(ids.begin(), ids.end(), desktopId);
    if (end == ids.end()) continue;  // not ours: the line stays exactly as it was
    ids.erase(end, ids.end());
    if (ids.empty()) {
      // Erasing from the last index up leaves the indices still to visit valid.
      lines_.erase(lines_.begin() + static_cast<long>(*at));
      continue;
    }
    line = std::string(key) + "=";
    // Rewritten lines keep the remaining ids in their order, each followed by ";".
    for (const std::string& id : ids) line += id + ";";
  }
}

std::string TMimeAppsList::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace pixtrel

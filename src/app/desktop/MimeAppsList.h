#pragma once
// The user's mimeapps.list, edited in place: only the entries we change are rewritten, every
// other line (other programs' entries, comments, unknown groups) stays as it was.
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

constexpr const char* kDefaultApplicationsGroup = "Default Applications";
constexpr const char* kAddedAssociationsGroup = "Added Associations";

class TMimeAppsList {
public:
  explicit TMimeAppsList(std::string_view text = {});

  // The desktop ids listed for key in group, in order (empty items dropped).
  std::vector<std::string> Get(std::string_view group, std::string_view key) const;
  // Puts desktopId first in the key's list (the default), keeping the others after it: removing
  // it again brings the previous default back.
  void Prefer(std::string_view group, std::string_view key, std::string_view desktopId);
  // Takes desktopId out of the key's list, and out of every repeated line of the same key (a
  // hand-edited file may hold duplicates, and a reader may take any of them); a list left empty
  // removes its line.
  void Withdraw(std::string_view group, std::string_view key, std::string_view desktopId);

  std::string Text() const;

private:
  void Set(std::string_view group, std::string_view key, const std::vector<std::string>& ids);
  // Index of the key's first line in group, or -1; groupLine gets the group header (-1 when missing).
  long FindKey(std::string_view group, std::string_view key, long& groupLine) const;
  // Indices of every line of key in group, in file order.
  std::vector<size_t> KeyLines(std::string_view group, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace pixtrel

/*
 * Maps ASCII case, finds a folder by the last "/", and filters extension bytes with a length cap.
 */
#include "base/PathUtils.h"

namespace pixtrel {

namespace {

bool IsPlainNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string FolderOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  // A slash at index 0 means the root: "/a.png" gives "/" rather than an empty string.
  if (slash == 0) return "/";
  return std::string(fileName.substr(0, slash));
}

std::string SanitizedExtension(std::string_view extension) {
  constexpr size_t kMaxLength = 16;
  std::string out;
  for (char c : extension) {
    // The cap counts kept characters only, so dropped bytes do not use it; "p.n.g" keeps "png".
    if (out.size() == kMaxLength) break;
    if (IsPlainNameChar(c)) out += c;
  }
  return out;
}

}  // namespace pixtrel

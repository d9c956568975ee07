/*
 * Checks setting names and compares them ignoring ASCII case; CheckSettingName turns a failed
 * IsValidSettingName into an Exception carrying the name.
 */
#include "app/settings/SettingName.h"

#include <string>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {
// Only A to Z are folded, so other bytes, including those of UTF-8 names, must match exactly and
// the locale never matters.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

bool IsValidSettingName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  for (char c : name) {
    // Bytes below 32 and DEL (127) are refused as well as "=".
    if (c == '=' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
  }
  return true;
}

void CheckSettingName(std::string_view name) {
  if (!IsValidSettingName(name)) throw Exception("Invalid setting name: " + std::string(name));
}

bool SameSettingName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace pixtrel

/*
 * String transforms for writing desktop entries and MIME XML, each of which builds a new string
 * character by character; ExecValue relies on QuoteExecArgument.
 */
#include "app/desktop/DesktopEntryText.h"

namespace pixtrel {

namespace {
// The cast keeps bytes of 0x80 and above from counting as control characters, so UTF-8 text passes
// through.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Characters that make an Exec argument need quotes (the desktop entry rules' reserved set).
bool NeedsQuotes(std::string_view argument) {
  // An empty argument is quoted so that it stays a separate "" argument.
  if (argument.empty()) return true;
  for (char c : argument)
    if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) return true;
  return false;
}
}  // namespace

std::string EscapeDesktopValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (!IsControl(c)) out += c;
    }
  }
  return out;
}

std::string QuoteExecArgument(std::string_view argument) {
  const bool quoted = NeedsQuotes(argument);
  std::string out = quoted ? "\"" : "";
  for (char c : argument) {
    // "%" is doubled even outside quotes: "100%" gives "100%%".
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quoted) out += '"';
  return out;
}

// %F stands for the chosen files: "/opt/my app/pixtrel" gives "\"/opt/my app/pixtrel\" %F".
std::string ExecValue(std::string_view program) { return QuoteExecArgument(program) + " %F"; }

std::string SafeExtension(std::string_view extension) {
  if (extension.empty()) return {};
  std::string out;
  for (char c : extension) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // One refused character refuses the whole extension: "tar.gz" gives "".
    if (!allowed) return {};
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::string EscapeXml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Tab and line break are kept, though both are control characters.
        if (!IsControl(c) || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

}  // namespace pixtrel

/*
 * Converts setting values to and from the escaped text kept in a settings line. Binary values
 * escape every byte below 32 and the backslash as a backslash plus the byte offset by 65. String
 * values escape only NUL, LF, CR and the backslash, with codes that follow the same offset (0
 * gives 'A', 10 'K', 13 'N').
 */
#include "app/settings/SettingValueText.h"

namespace pixtrel {

namespace {
constexpr char kEscape = '\\';
constexpr unsigned kEscapeOffset = 65;

// Example: byte 10 becomes "\K", and a backslash (92) becomes a backslash followed by byte 157.
bool NeedsBinaryEscape(unsigned char byte) { return byte < 32 || byte == kEscape; }

char EscapedStringCode(char c) {
  switch (c) {
    case '\0': return 'A';
    case '\n': return 'K';
    case '\r': return 'N';
    case kEscape: return kEscape;
    default: return 0;
  }
}

char UnescapedStringCode(char code, bool& known) {
  known = true;
  switch (code) {
    case 'A': return '\0';
    case 'K': return '\n';
    case 'N': return '\r';
    case kEscape: return kEscape;
    default: known = false; return 0;
  }
}
}  // namespace

std::string EscapeBinaryValue(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::string text;
  text.reserve(count + count / 4);
  for (size_t i = 0; i < count; ++i) {
    if (NeedsBinaryEscape(bytes[i])) {
      text += kEscape;
      text += static_cast<char>(bytes[i] + kEscapeOffset);
    } else {
      text += static_cast<char>(bytes[i]);
    }
  }
  return text;
}

bool UnescapeBinaryValue(std::string_view text, size_t maxCount, std::string& bytes) {
  bytes.clear();
  // Stops once maxCount bytes are collected, so a longer text still returns true with only its
  // first maxCount bytes.
  for (size_t i = 0; i < text.size() && bytes.size() < maxCount; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != kEscape) {
      bytes += static_cast<char>(c);
      continue;
    }
    if (i + 1 >= text.size()) return false;
    const auto code = static_cast<unsigned char>(text[++i]);
    if (code < kEscapeOffset) return false;
    const unsigned byte = code - kEscapeOffset;
    // Refuses an escape EscapeBinaryValue never produces, such as "\a" (code 97 gives byte 32), so
    // each byte has exactly one stored spelling.
    if (!NeedsBinaryEscape(static_cast<unsigned char>(byte))) return false;
    bytes += static_cast<char>(byte);
  }
  return true;
}

std::string EscapeStringValue(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (char c : value) {
    if (const char code = EscapedStringCode(c)) {
      text += kEscape;
      text += code;
    } else {
      text += c;
    }
  }
  return text;
}

std::string UnescapeStringValue(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    bool known = false;
    // A backslash that ends the text or precedes an unknown code is copied as it is.
    if (text[i] == kEscape && i + 1 < text.size()) {
      const char c = UnescapedStringCode(text[i + 1], known);
      if (known) {
        value += c;
        ++i;
        continue;
      }
    }
    value += text[i];
  }
  return value;
}

}  // namespace pixtrel

/*
 * Formats and parses text with std::to_chars and std::from_chars, which ignore the locale, plus
 * helpers for URL components, hyphenated names and splitting at a separator or at line ends.
 */
#include "base/TextFormat.h"

#include <charconv>
#include <system_error>

namespace pixtrel {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A '%' at the very end, a specifier with no argument left, and any other letter are all
    // copied as written: FormatText("%s of %d%%", {"3", "5"}) gives "3 of 5%", and "%s" with no
    // arguments stays "%s".
    if (c == '%' && i + 1 < pattern.size()) {
      const char spec = pattern[i + 1];
      if (spec == '%') {
        out += '%';
        ++i;
        continue;
      }
      if ((spec == 's' || spec == 'd') && next != args.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string IntToStr(int64_t value) {
  // 24 characters hold any int64, including the sign of its minimum.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FloatToStr(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool TryStrToInt(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  // from_chars does not accept a leading '+', so one is skipped here.
  if (*first == '+') ++first;
  auto result = std::from_chars(first, text.data() + text.size(), value);
  // Fails on an out-of-range value and on any unparsed tail, so "12px" is rejected.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TryStrToFloat(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  if (*first == '+') ++first;
  auto result = std::from_chars(first, text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      // High nibble first, then low: a space (0x20) becomes "%20".
      out += kDigits[c & 15];
    }
  }
  return out;
}

std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    // Steps past the separator. "a,,b," gives "a", "", "b": the empty middle piece is kept, and
    // nothing follows the trailing comma.
    start = end + 1;
  }
  return parts;
}

std::string FormatDecimals(double value, int32_t maxDecimals) {
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, maxDecimals);
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  // Trims only after a point, so "100" keeps its zeros. Traces: 3.999 with 2 gives "4.00", then
  // "4"; −0.001 gives "-0.00", then "-0", then "0".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string HyphenatedName(std::string_view text) {
  std::string name;
  bool pendingSeparator = false;
  for (const unsigned char c : text) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) {
      // Set only once a word has begun, so separators at the start add no hyphen, and those at the
      // end never add one because no letter follows.
      pendingSeparator = !name.empty();
      continue;
    }
    if (pendingSeparator) name += '-';
    pendingSeparator = false;
    // ASCII upper case is lowered by offset: "  Lanczos, a=3" gives "lanczos-a-3".
    name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines = SplitOn(text, '\n');
  for (std::string_view& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return lines;
}

}  // namespace pixtrel

/*
 * Turns colour text into a 0xBBGGRR integer and back to "#RRGGBB". ParseColorText chooses a parser
 * from the leading '#', a comma, or a leading letter. Each parser returns nullopt on any malformed
 * input rather than a partial value. Names are found by binary search, so the included table must
 * stay sorted by the same string order used in the comparison.
 */
#include "app/operations/catalogue/ColorText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace pixtrel {

namespace {

struct TColorName {
  std::string_view name;  // lower case, no blanks
  uint32_t rgb;           // 0xRRGGBB
};

// Sorted by name.
constexpr TColorName kColorNames[] = {
#include "app/operations/catalogue/ColorNames.inc"
};

// Red goes in the low byte: BgrOf(0x12, 0x34, 0x56) is 0x563412.
int32_t BgrOf(uint32_t r, uint32_t g, uint32_t b) { return static_cast<int32_t>(r | (g << 8) | (b << 16)); }

int32_t BgrOfRgb(uint32_t rgb) { return BgrOf(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Empty text or any non-hex character gives nullopt; ParseHex then accepts only 3 or 6 digits.
std::optional<uint32_t> HexDigits(std::string_view digits) {
  uint32_t value = 0;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
    return std::nullopt;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return value;
}

std::optional<int32_t> ParseHex(std::string_view digits) {
  const std::optional<uint32_t> value = HexDigits(digits);
  if (!value) return std::nullopt;
  // "#FF8000" gives 0x0080FF.
  if (digits.size() == 6) return BgrOfRgb(*value);
  if (digits.size() != 3) return std::nullopt;
  // Each digit doubled: #F80 is #FF8800.
  const uint32_t r = (*value >> 8) * 17, g = ((*value >> 4) & 0xF) * 17, b = (*value & 0xF) * 17;
  return BgrOf(r, g, b);
}

// Blanks are allowed around each number, exactly three comma-separated values are required, and
// trailing text is rejected. " 10, 20 ,30" gives 0x1E140A; a value over 255 or a minus sign fails.
std::optional<int32_t> ParseTriple(std::string_view text) {
  uint32_t channels[3];
  const char* position = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    while (position < end && *position == ' ') ++position;
    auto result = std::from_chars(position, end, channels[i]);
    if (result.ec != std::errc() || channels[i] > 255) return std::nullopt;
    position = result.ptr;
    while (position < end && *position == ' ') ++position;
    if (i < 2 && (position == end || *position++ != ',')) return std::nullopt;
  }
  if (position != end) return std::nullopt;
  return BgrOf(channels[0], channels[1], channels[2]);
}

// Blanks are dropped and letters lowered, so "Dark Slate Gray" looks up "darkslategray"; any other
// non-alphanumeric character rejects the text.
std::optional<int32_t> ParseName(std::string_view text) {
  std::string key;
  for (const char c : text) {
    if (c == ' ') continue;
    if (!std::isalnum(uint8_t(c))) return std::nullopt;
    key += char(std::tolower(uint8_t(c)));
  }
  const auto found =
      std::lower_bound(std::begin(kColorNames), std::end(kColorNames), key,
                       [](const TColorName& entry, const std::string& name) { return entry.name < name; });
  // lower_bound only finds the first entry not less than the key, so an exact match is still
  // checked.
  if (found == std::end(kColorNames) || found->name != key) return std::nullopt;
  return BgrOfRgb(found->rgb);
}

}  // namespace

bool IsColorParameter(const TParameterSpec& spec) {
  return spec.type == TParameterType::Integer && spec.maximum == 0xFFFFFF;
}

std::optional<int32_t> ParseColorText(std::string_view text) {
  if (text.starts_with('#')) return ParseHex(text.substr(1));
  // A plain number has no '#', comma or leading letter, so it falls through to nullopt.
  if (text.find(',') != std::string_view::npos) return ParseTriple(text);
  if (!text.empty() && std::isalpha(uint8_t(text.front()))) return ParseName(text);
  return std::nullopt;
}

std::string ColorHexText(int32_t bgr) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  // The low byte is written first, so 0x0080FF prints as "#FF8000".
  for (const int shift : {0, 8, 16}) {
    const int channel = (bgr >> shift) & 0xFF;
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0xF];
  }
  return text;
}

}  // namespace pixtrel

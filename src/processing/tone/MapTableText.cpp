/*
 * Converts a whole TLut to and from one line of decimal numbers. Writing joins the entries with
 * single blanks. Reading alternates between skipping a run of separators and taking the next run
 * of other characters as one token, and it refuses the whole text at the first token that is not
 * an integer 0..255.
 */
#include "processing/tone/MapTableText.h"

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// 256 entries of at most three digits with one separator each, and room for doubled blanks.
constexpr size_t kLongestText = 4096;

bool IsEntrySeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

[[noreturn]] void RefuseTable() { throw EConvertError("Invalid color map table"); }

}  // namespace

std::string MapTableText(const TLut& lut) {
  std::string text;
  text.reserve(1024);
  for (size_t i = 0; i < lut.size(); ++i) {
    if (i > 0) text += ' ';
    text += IntToStr(lut[i]);
  }
  return text;
}

TLut ParseMapTable(std::string_view text) {
  if (text.size() > kLongestText) RefuseTable();
  TLut lut{};
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsEntrySeparator(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !IsEntrySeparator(text[end])) ++end;
    // Reached only at the end of the text, because after the skip any remaining character is not a
    // separator; so trailing separators are accepted.
    if (end == i) break;
    int64_t value = 0;
    // The count test refuses a 257th token before it is stored.
    if (count == lut.size() || !TryStrToInt(text.substr(i, end - i), value) || value < 0 || value > 255) RefuseTable();
    lut[count++] = static_cast<uint8_t>(value);
    i = end;
  }
  if (count != lut.size()) RefuseTable();
  return lut;
}

}  // namespace pixtrel

/*
 * Writes and reads maps as text. Each value is formatted into a fixed 23-character field, in fixed
 * or scientific notation chosen by magnitude, and rows are written as lines with progress reported
 * per row. Loading splits each line into tokens with ParseLine, appends every value to one vector
 * in reading order and checks that each row matches the first row's width. Only after the whole
 * stream has been read is the map sized and filled from that vector. Number conversion uses
 * to_chars and from_chars, so no locale is involved.
 */
#include "maps/MapTextFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/Exceptions.h"
#include "base/QuotedFileText.h"
#include "base/TextFormat.h"
#include "image/ProgressUpdate.h"
#include "maps/FloatMap.h"
#include "maps/MapFileFormat.h"
#include "streams/TextStream.h"

namespace pixtrel {

namespace {

constexpr size_t kFieldWidth = 23;

std::string RightAligned(std::string text) {
  // "NAN" (3 characters) gets 20 leading spaces. Text of 23 or more characters is left as is.
  if (text.size() < kFieldWidth) text.insert(0, kFieldWidth - text.size(), ' ');
  return text;
}

// "d.ddddddddddddddE+dddd" with a sign position in front.
std::string Scientific(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  int exponent = 0;
  // from_chars takes no leading '+', so one is skipped; a '-' is parsed with the digits. Example:
  // 1.5e-7 gives exponent -7, digits "0007", and the text " 1.50000000000000E-0007".
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  std::string digits = std::to_string(std::abs(exponent));
  // Exponents are padded to 4 digits and never cut off.
  digits.insert(0, 4 - std::min<size_t>(4, digits.size()), '0');
  return std::string(value < 0 ? "-" : " ") + std::string(text.substr(0, e)) + "E" + (exponent < 0 ? "-" : "+") +
         digits;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// One token as a number: from_chars (decimal or exponent form, "nan", "inf") after an optional
// "+"; the whole token must convert.
bool ParseNumber(std::string_view token, double& value) {
  if (!token.empty() && token[0] == '+') {
    token.remove_prefix(1);
    // After one '+' has been stripped, a lone "+", "++1" or "+-1" is refused, since from_chars
    // would read "-1" as negative.
    if (token.empty() || token[0] == '+' || token[0] == '-') return false;
  }
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must be consumed, so "1.5x" fails rather than giving 1.5.
  return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// Appends the values of Line to Values; returns their number.
size_t ParseLine(std::string_view line, std::vector<double>& values) {
  size_t count = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    // Trailing separators end the line without producing an empty token.
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    const std::string_view token = line.substr(start, i - start);
    double value;
    if (!ParseNumber(token, value))
      throw EUnsupportedFileFormat(FormatText("Invalid number format: %s", {QuoteFileText(token)}));
    values.push_back(value);
    ++count;
  }
  return count;
}

}  // namespace

std::string FormatMapTextValue(double value) {
  if (std::isnan(value)) return RightAligned("NAN");
  if (std::isinf(value)) return RightAligned(value > 0 ? "INF" : "-INF");
  const double magnitude = std::fabs(value);
  // Zero and magnitudes in [0.01, 999999.99] are written fixed: 0.5 becomes "0.500000000000000",
  // padded to 23. A value of 0.0099 or 1000000 goes to Scientific.
  if (value == 0 || (magnitude >= 0.01 && magnitude <= 999999.99)) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15);
    return RightAligned(std::string(buffer, result.ptr));
  }
  return RightAligned(Scientific(value));
}

void SaveMapText(TBaseStream& stream, const TFloatMap& map) {
  TTextStream text(0, -1, stream);
  // Lines end in CR LF whatever the platform.
  text.SetLineEnd("\r\n");
  std::string line;
  for (int32_t y = 0; y < map.Height(); ++y) {
    line.clear();
    for (int32_t x = 0; x < map.Width(); ++x) {
      if (x > 0) line += ' ';
      line += FormatMapTextValue(map.ElementAt(x, y));
    }
    text.WriteLine(line);
    // Progress runs from 0 on the first row to 100 on the last. A single-row map reports none,
    // which avoids dividing by zero.
    if (map.Height() > 1) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 100 / (map.Height() - 1)));
  }
  text.Finish();
}

void LoadMapText(TBaseStream& stream, TFloatMap& map) {
  map.Clear();
  TTextStream text(-1, 0, stream);
  std::vector<double> values;
  size_t width = 0;
  int32_t rows = 0;
  std::string line;
  while (!text.EndOfStream()) {
    text.ReadLine(line);
    // Only truly empty lines are skipped. A line of nothing but separators counts as a row of 0
    // values and fails either as the first line or against the width.
    if (line.empty()) continue;
    const size_t count = ParseLine(line, values);
    if (rows == 0 && count == 0) throw EUnsupportedFileFormat("Invalid text format");
    if (rows == 0) width = count;
    ++rows;
    if (count != width)
      throw EUnsupportedFileFormat(
          FormatText("The number of elements in line %d is different from that in the first line", {IntToStr(rows)}));
    // At 8 bytes per double, the limit is checked while reading, so an oversized file stops early
    // instead of being read in full.
    if (static_cast<int64_t>(values.size()) * 8 > MapLoadLimit()) RaiseOutOfMemory();
  }
  if (rows == 0) throw EUnsupportedFileFormat("Invalid text format");
  map.SetSize(static_cast<int32_t>(width), rows);
  // The values were collected row after row and are copied into Elements in that order.
  std::copy(values.begin(), values.end(), map.Elements());
}

}  // namespace pixtrel

/*
 * Turns evaluation results into text. FormatExpressionValue picks exponent or fixed notation by
 * magnitude, and FormatEvaluationResult adds hexadecimal and binary forms for integral values.
 * Every number goes through std::to_chars, so the output does not depend on the locale.
 */
#include "expr/ExpressionResultFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pixtrel {
namespace {

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// "1.23456789012346E+10": 15 significant digits, exponent without leading zeros.
std::string ExponentText(long double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
  std::string text(buffer, end);
  const size_t e = text.find('e');
  // The exponent after its sign loses leading zeros but keeps at least one digit, and the sign is
  // always kept: "e-05" becomes "E-5", "e+20" becomes "E+20".
  std::string exponent = text.substr(e + 2);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e) + "E" + text[e + 1] + exponent;
}

std::string WithThousandsSeparators(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma before each group of three digits, counted from the right: "1234567" gives
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Up to 12 decimals, trailing zeros dropped: the pattern "0.############".
std::string FixedText(long double value, bool thousandsSeparators) {
  char buffer[80];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 12).ptr;
  std::string text(buffer, end);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  std::string integer = text.substr(0, text.find('.'));
  std::string fraction = text.substr(text.find('.') + 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (thousandsSeparators) integer = WithThousandsSeparators(integer);
  std::string result = integer + (fraction.empty() ? "" : "." + fraction);
  // Negative zero prints as "0": "-0.000000000000" strips to "0", which takes no sign.
  if (negative && result != "0") result.insert(0, "-");
  return result;
}

std::string HexText(uint32_t value) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
  std::string text(buffer, end);
  for (char& c : text)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string EightBinaryDigits(int32_t value) {
  std::string text(8, '0');
  for (int bit = 0; bit < 8; ++bit)
    if (value & (1 << bit)) text[7 - bit] = '1';
  return text;
}

}  // namespace

std::string FormatExpressionValue(long double value, bool thousandsSeparators) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const long double magnitude = std::fabs(value);
  if (value != 0 && (magnitude < 1e-4L || magnitude > 1e10L)) return ExponentText(value);
  return FixedText(value, thousandsSeparators);
}

std::string FormatEvaluationResult(long double value) {
  std::string line = FormatExpressionValue(value, true);
  // The negated form also sends NaN to the plain line.
  if (!(value >= -2147483648.0L && value <= 2147483647.0L)) return line;
  const long double nearest = std::nearbyint(value);
  // The magnitude check excludes 0, so a zero result never gets a Hex part.
  if (!(std::fabs(value - nearest) < 1e-7L && std::fabs(value) > 0.5L)) return line;
  const auto integer = static_cast<int32_t>(nearest);
  // Negative integers show as 32-bit two's complement, so -1 gives FFFFFFFF. 255 gives "255
  // Hex: FF     Bin: 11111111".
  line += "     Hex: " + HexText(static_cast<uint32_t>(integer));
  if (integer >= 0 && integer <= 255) line += "     Bin: " + EightBinaryDigits(integer);
  return line;
}

}  // namespace pixtrel

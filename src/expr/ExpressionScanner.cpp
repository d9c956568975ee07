#include "expr/ExpressionScanner.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel::expr_scanner {
namespace {

[[noreturn]] void RaiseInvalidNumber(size_t endPos) {
  throw EExpressionError("Invalid number format", static_cast<int32_t>(endPos + 1));
}

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

long double ReadHexNumber(std::string_view text, size_t& pos) {
  ++pos;  // "$"
  uint32_t value = 0;
  int digits = 0;
  for (int digit; pos < text.size() && (digit = HexDigitValue(text[pos])) >= 0; ++pos, ++digits)
    value = (value << 4) | static_cast<uint32_t>(digit);
  if (digits == 0 || digits > 8) RaiseInvalidNumber(pos);
  return static_cast<long double>(static_cast<int32_t>(value));
}

bool IsDecimalContinuation(std::string_view text, size_t pos) {
  const char c = text[pos];
  if (IsDigit(c) || c == '.' || c == ',' || c == 'E' || c == 'e') return true;
  return (c == '+' || c == '-') && (text[pos - 1] == 'E' || text[pos - 1] == 'e');
}

// Plain digit strings up to 18 digits are exact in the 64-bit mantissa: convert them directly,
// which keeps the common case fast.
bool TryPlainInteger(std::string_view literal, long double& value) {
  if (literal.empty() || literal.size() > 18) return false;
  uint64_t n = 0;
  for (char c : literal) {
    if (!IsDigit(c)) return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  value = static_cast<long double>(n);
  return true;
}

// from_chars calls a literal out of range when it underflows to a subnormal value, which the
// type holds (1e-4940 in 80 bits): such a literal is read in the C locale instead. A literal that
// overflows or underflows to zero stays refused.
bool TrySubnormal(const std::string& literal, long double& value) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (cLocale == locale_t{}) return false;
  const long double read = strtold_l(literal.c_str(), nullptr, cLocale);
  if (read == 0 || !std::isfinite(read)) return false;
  value = read;
  return true;
}

// Decimal literal: optional "-", digits, optional fraction, optional exponent. The first ","
// stands for the decimal point. from_chars is locale-free and rejects "-", "." and "1e" alone.
bool TryDecimal(std::string literal, long double& value) {
  const size_t comma = literal.find(',');
  if (comma != std::string::npos) literal[comma] = '.';
  const char* last = literal.data() + literal.size();
  const auto result = std::from_chars(literal.data(), last, value, std::chars_format::general);
  if (result.ptr != last) return false;
  if (result.ec == std::errc::result_out_of_range) return TrySubnormal(literal, value);
  return result.ec == std::errc();
}

}  // namespace

std::string_view ReadName(std::string_view text, size_t& pos) {
  const size_t start = pos;
  ++pos;
  while (pos < text.size() && IsNameChar(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

long double ReadNumber(std::string_view text, size_t& pos) {
  if (text[pos] == '$') return ReadHexNumber(text, pos);
  const size_t start = pos;
  ++pos;  // the first character is taken whatever follows
  while (pos < text.size() && IsDecimalContinuation(text, pos)) ++pos;
  const std::string_view literal = text.substr(start, pos - start);
  long double value;
  if (TryPlainInteger(literal, value) || TryDecimal(std::string(literal), value)) return value;
  RaiseInvalidNumber(pos);
}

std::string_view CharacterAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 1;
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  return text.substr(pos, length);
}

std::string_view ReadArgumentUpTo(std::string_view text, size_t& pos, char delimiter) {
  const size_t start = pos;
  int depth = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '(') ++depth;
    if (c == ')' && depth == 0 && delimiter == ')') return text.substr(start, pos - start);
    if (c == ')' && --depth < 0) break;
    if (c == ',' && depth == 0 && delimiter == ',') return text.substr(start, pos - start);
  }
  const char what[2] = {delimiter, 0};
  throw EExpressionError(FormatText("%s expected", {what}), static_cast<int32_t>(pos + 1));
}

}  // namespace pixtrel::expr_scanner

/*
 * Turns the remembered options into their fixed text and back. Writing prints the method in
 * decimal and each gamma as "$" with two uppercase hexadecimal digits, so options in range give
 * nine characters that parse back unchanged. Parsing checks the layout first, then reads each
 * gamma through GammaAt, and returns nothing instead of raising.
 */
#include "processing/tone/LocalContrastOptions.h"

#include <cstdio>

namespace pixtrel {

namespace {

// One method digit, a comma, "$hh", a comma and "$hh": 1 + 1 + 3 + 1 + 3.
constexpr size_t kTextLength = 9;
constexpr int32_t kMaxGamma = 100;

// Accepts either letter case, although writing produces only uppercase.
int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "$" and two hexadecimal digits at Text[At]; -1 when the form or the range is wrong.
int32_t GammaAt(std::string_view text, size_t at) {
  if (text[at] != '$') return -1;
  const int32_t high = HexDigit(text[at + 1]);
  const int32_t low = HexDigit(text[at + 2]);
  if (high < 0 || low < 0) return -1;
  const int32_t value = high * 16 + low;
  return value <= kMaxGamma ? value : -1;
}

}  // namespace

std::string LocalContrastOptionText(const TLocalContrastOptions& options) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,$%02X,$%02X", options.Method, options.LowGamma, options.HighGamma);
  return text;
}

std::optional<TLocalContrastOptions> ParseLocalContrastOptionText(std::string_view text) {
  // The length test runs first, so GammaAt can read At + 2 at positions 2 and 6 without further
  // bounds checks.
  if (text.size() != kTextLength || text[1] != ',' || text[5] != ',') return std::nullopt;
  if (text[0] < '0' || text[0] > '3') return std::nullopt;
  const int32_t low = GammaAt(text, 2);
  const int32_t high = GammaAt(text, 6);
  if (low < 0 || high < 0) return std::nullopt;
  return TLocalContrastOptions{text[0] - '0', low, high};
}

}  // namespace pixtrel

#pragma once
// Locale-free message formatting. Patterns use the program's message texts as they stand:
// each "%s" or "%d" is replaced by the next argument in order; "%%" gives "%".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// Decimal text of an integer, independent of the process locale.
std::string IntToStr(int64_t value);

// Shortest text that reads back to the same double, independent of the process locale.
std::string FloatToStr(double value);

// Value with at most MaxDecimals decimals, trailing zeros and a bare point dropped ("0.##" for
// 2: 12.5 -> "12.5", 3.999 -> "4"), independent of the process locale.
std::string FormatDecimals(double value, int32_t maxDecimals);

// Strict, locale-free parsing of a whole string; false when the text is not a number.
bool TryStrToInt(std::string_view text, int64_t& value);
bool TryStrToFloat(std::string_view text, double& value);

// Every byte but the unreserved characters of URLs (letters, digits, "-", ".", "_", "~") as
// "%XX" with upper-case hex digits, so the text is safe as one URL component.
std::string PercentEncode(std::string_view text);

// Words of Text in lower case joined by "-": every run of characters other than ASCII letters
// and digits separates two words ("Lanczos, a=3" -> "lanczos-a-3"). Command-line names.
std::string HyphenatedName(std::string_view text);

// The lines of a text split at LF, a CR before the LF dropped. A final LF ends the last line
// (it does not start an empty one).
std::vector<std::string_view> SplitLines(std::string_view text);
// The pieces of Text between Separators; nothing after a trailing separator, none for "".
std::vector<std::string_view> SplitOn(std::string_view text, char separator);

}  // namespace pixtrel

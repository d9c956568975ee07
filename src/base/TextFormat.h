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

// Strict, locale-free parsing of a whole string; false when the text is not a number.
bool TryStrToInt(std::string_view text, int64_t& value);
bool TryStrToFloat(std::string_view text, double& value);

// Every byte but the unreserved characters of URLs (letters, digits, "-", ".", "_", "~") as
// "%XX" with upper-case hex digits, so the text is safe as one URL component.
std::string PercentEncode(std::string_view text);

// The lines of a text split at LF, a CR before the LF dropped. A final LF ends the last line
// (it does not start an empty one).
std::vector<std::string_view> SplitLines(std::string_view text);
// The pieces of Text between Separators; nothing after a trailing separator, none for "".
std::vector<std::string_view> SplitOn(std::string_view text, char separator);

}  // namespace pixtrel

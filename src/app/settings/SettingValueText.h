#pragma once
// Text forms of setting values inside the line-based settings files. Both escapes use a
// backslash followed by the character whose code is the byte + 65, so that no stored value can
// contain a line break or a NUL and thereby create another name.
#include <cstddef>
#include <string>
#include <string_view>

namespace pixtrel {

// Binary value: each byte below 32 and each backslash becomes "\" + (byte + 65); others stay.
std::string EscapeBinaryValue(const void* buffer, size_t count);
// Reverses EscapeBinaryValue for at most max_count bytes; false on a malformed escape.
bool UnescapeBinaryValue(std::string_view text, size_t maxCount, std::string& bytes);

// String value: NUL, LF and CR become "\A", "\K" and "\N", a backslash becomes "\\".
std::string EscapeStringValue(std::string_view value);
// Reverses EscapeStringValue; any other backslash sequence stays as it is, so hand-written
// values with backslashes read unchanged.
std::string UnescapeStringValue(std::string_view text);

}  // namespace pixtrel

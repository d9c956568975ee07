#pragma once
// Lexical rules of the expression language: blanks, names and number literals. Positions are
// 0-based byte indices into the text; errors report them 1-based (0 means "no position").
#include <cstddef>
#include <string_view>

namespace pixtrel::expr_scanner {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '.'; }
inline bool IsNumberStart(char c) { return IsDigit(c) || c == '.' || c == ',' || c == '-' || c == '$'; }

inline void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// Reads a name starting at pos (which must be a name start) and leaves pos after it.
std::string_view ReadName(std::string_view text, size_t& pos);

// Reads a number literal starting at pos (which must be a number start) and leaves pos after it.
// "$" + 1..8 hex digits is a 32-bit two's complement integer; anything else is a decimal literal
// in which the first "," stands for ".". Raises EExpressionError "Invalid number format" at the
// position after the literal.
long double ReadNumber(std::string_view text, size_t& pos);

// The text from pos up to the first Delimiter ("," or ")") outside parentheses; pos is left on
// the delimiter. A ")" closing more than was opened ends the search; without the delimiter the
// error is EExpressionError "%s expected" (with the delimiter) at the place the search stopped.
std::string_view ReadArgumentUpTo(std::string_view text, size_t& pos, char delimiter);

// The whole UTF-8 character starting at pos, for messages that quote it.
std::string_view CharacterAt(std::string_view text, size_t pos);

}  // namespace pixtrel::expr_scanner

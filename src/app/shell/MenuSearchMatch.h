#pragma once
// The rules of menu search, free of widgets: the key of a menu caption, the pattern made from
// the typed text, and the wildcard match between them. Templates over the character type, so
// the shell matches its UTF-16 captions and tests can use any string type.
#include <cstddef>
#include <string>
#include <string_view>

namespace pixtrel {

// A caption without its accelerator markers: "&" is dropped, "&&" stands for one "&".
template <typename Char>
std::basic_string<Char> WithoutAcceleratorMarks(std::basic_string_view<Char> caption) {
  std::basic_string<Char> out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != Char('&')) {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == Char('&')) {
      out += Char('&');
      ++i;
    }
  }
  return out;
}

// The typed text (already in lower case) as a pattern: trimmed, and "*" appended unless it
// ends with "*" or "?", so typing the start of a caption finds it.
template <typename Char>
std::basic_string<Char> SearchPattern(std::basic_string_view<Char> typed) {
  const auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  std::basic_string<Char> pattern(typed);
  if (pattern.empty() || (pattern.back() != Char('*') && pattern.back() != Char('?'))) pattern += Char('*');
  return pattern;
}

// Whole-text wildcard match: "*" any run of characters (none included), "?" one character,
// anything else itself. Iterative with one remembered "*": at most about pattern × text steps,
// never exponential however many stars there are. steps, when given, counts the comparisons.
template <typename Char>
bool WildcardMatch(std::basic_string_view<Char> pattern, std::basic_string_view<Char> text, size_t* steps = nullptr) {
  size_t p = 0, t = 0;
  size_t star = std::basic_string_view<Char>::npos, resume = 0;
  while (t < text.size()) {
    if (steps) ++*steps;
    if (p < pattern.size() && (pattern[p] == Char('?') || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == Char('*')) {
      star = p++;  // let the star match nothing first
      resume = t;
    } else if (star != std::basic_string_view<Char>::npos) {
      p = star + 1;  // the last star takes one more character
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

}  // namespace pixtrel

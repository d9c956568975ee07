/*
 * Inserts zero-width spaces into UTF-8 text as line-break points, counting characters by their
 * lead bytes so that a break never lands inside a multi-byte sequence.
 */
#include "app/shell/BreakableText.h"

namespace pixtrel {

namespace {
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }
}  // namespace

std::string WithBreakOpportunities(std::string_view text, size_t maxRun) {
  std::string out;
  size_t run = 0;  // characters since the last blank or break
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsContinuationByte(c)) {
      // Example with maxRun 40: in 45 letters without a blank, a break goes before the 41st letter
      // and the run restarts at 1; a blank only resets the run.
      if (run >= maxRun && !IsBlank(c)) {
        out += kZeroWidthSpace;
        run = 0;
      }
      run = IsBlank(c) ? 0 : run + 1;
    }
    out += c;
    const bool characterEnds = i + 1 >= text.size() || !IsContinuationByte(text[i + 1]);
    // No break follows a final "/" or one followed by a blank, where a line can already end.
    if (c == '/' && characterEnds && i + 1 < text.size() && !IsBlank(text[i + 1])) {
      out += kZeroWidthSpace;
      run = 0;
    }
  }
  return out;
}

}  // namespace pixtrel

#include <gtest/gtest.h>

#include <string>

#include "base/QuotedFileText.h"

using namespace pixtrel;

// Text from a file as a message quotes it: printable UTF-8 as it is, control characters and
// bytes that are not UTF-8 as \xNN, at most 80 characters.
TEST(QuotedFileText, ShowsControlsAndStrayBytesAndCutsLongText) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"plain 1.5e3", "plain 1.5e3"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("a\0b\tc\r\n\x7f", 8), "a\\x00b\\x09c\\x0d\\x0a\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // é and € stay
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},  // C1 CSI as UTF-8
      {"\x9b"
       "2J \xff\xfe",
       "\\x9b2J \\xff\\xfe"},                                   // not UTF-8 at all
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "..."},
      {std::string(79, 'x') + "\xc3\xa9\xc3\xa9", std::string(79, 'x') + "\xc3\xa9..."},
      {std::string(79, 'x') + "\x1b\x1b", std::string(79, 'x') + "\\x1b..."},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteFileText(c.text), c.quoted) << c.quoted;
}

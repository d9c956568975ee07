// UTF-8 from code points and from UTF-16: every length of sequence, pairs and lone halves.
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace pixtrel {
namespace {

TEST(Utf8, CodePointsOfEveryLengthAndTheOnesThatHaveNone) {
  struct TCase {
    char32_t code;
    std::string expected;
  };
  const TCase cases[] = {
      {U'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const TCase& c : cases) {
    std::string out;
    AppendUtf8(out, c.code);
    EXPECT_EQ(out, c.expected) << static_cast<uint32_t>(c.code);
  }
}

TEST(Utf8, Utf16JoinsPairsAndReplacesLoneHalves) {
  const std::vector<uint16_t> text{u'C', u'a', u'f', 0xE9, 0xD83D, 0xDE00, 0xDC00, u'x', 0xD800};
  EXPECT_EQ(Utf16ToUtf8(text), "Caf\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pixtrel

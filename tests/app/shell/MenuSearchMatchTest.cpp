// Menu search's matching rules: accelerator marks, the pattern from the typed text, and the
// wildcard match, including a pattern that would take exponential time with backtracking.
#include <gtest/gtest.h>

#include "app/shell/MenuSearchMatch.h"

namespace pixtrel {
namespace {

using View = std::u16string_view;

bool Matches(View typed, View caption) {
  const std::u16string key = WithoutAcceleratorMarks(caption);
  return WildcardMatch(View(SearchPattern(typed)), View(key));
}

TEST(MenuSearchMatch, TableOfTypedTextsAndCaptions) {
  const struct {
    View typed;  // already in lower case, as the search window passes it
    View caption;
    bool matches;
  } cases[] = {
      {u"o", u"&open...", true},  // implicit trailing "*", mark ignored
      {u"op", u"o&pen...", true},
      {u"p", u"&open...", false},    // start of the caption only
      {u"*pen", u"&open...", true},  // "*" in front: anywhere
      {u"*zoom*", u"fast image zoom", true},
      {u"  exit  ", u"e&xit", true},  // trimmed
      {u"ex?t", u"e&xit", true},      // "?" is one character, then the implicit "*"
      {u"exi?", u"e&xit", true},      // ends with "?": exactly that length
      {u"ex?", u"e&xit", false},
      {u"tom & j", u"tom && jerry", true},  // "&&" is a literal "&"
      {u"tom && j", u"tom && jerry", false},
      {u"яр", u"&яркость...", true},  // Cyrillic, one unit per letter
      {u"я?к", u"яркость", true},
      {u"o", u"Open", false},  // case: the caller lowers both sides
      {u"", u"anything", true},
      {u"*", u"", true},
      {u"a", u"", false},
  };
  for (const auto& c : cases) {
    const std::u16string key = WithoutAcceleratorMarks(c.caption);
    EXPECT_EQ(Matches(c.typed, c.caption), c.matches)
        << std::string(c.typed.begin(), c.typed.end()) << " / " << std::string(key.begin(), key.end());
  }
  EXPECT_EQ(WithoutAcceleratorMarks(View(u"&a&&b&")), u"a&b");
  EXPECT_EQ(SearchPattern(View(u"ab*")), u"ab*");
  EXPECT_EQ(SearchPattern(View(u"ab?")), u"ab?");
}

TEST(MenuSearchMatch, ManyStarsStayPolynomial) {
  // "*a*a*...*a*b" against "aaaa...a": backtracking tries exponentially many splits.
  std::u16string pattern;
  for (int i = 0; i < 30; ++i) pattern += u"*a";
  pattern += u"*b";
  const std::u16string text(2000, u'a');
  size_t steps = 0;
  EXPECT_FALSE(WildcardMatch(View(pattern), View(text), &steps));
  EXPECT_LE(steps, (pattern.size() + 1) * (text.size() + 1));
  steps = 0;
  EXPECT_TRUE(WildcardMatch(View(pattern), View(text + u"b"), &steps));
  EXPECT_LE(steps, (pattern.size() + 1) * (text.size() + 2));
}

}  // namespace
}  // namespace pixtrel

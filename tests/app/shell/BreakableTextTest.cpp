// Break opportunities in message texts: after "/" and inside long runs, never inside a UTF-8
// character, and none where a blank already allows a break.
#include <gtest/gtest.h>

#include "app/shell/BreakableText.h"

namespace pixtrel {
namespace {

TEST(BreakableText, BreaksAfterSlashesAndInLongRunsOnly) {
  const std::string z = "\xE2\x80\x8B";
  const struct {
    std::string in;
    size_t maxRun;
    std::string out;
  } cases[] = {
      {"short text", 40, "short text"},   {"/home/u/a.png", 40, "/" + z + "home/" + z + "u/" + z + "a.png"},
      {"dir/ next/", 40, "dir/ next/"},   {"abcdefgh", 3, "abc" + z + "def" + z + "gh"},
      {"ab cdef", 3, "ab cde" + z + "f"}, {"жжжж", 2, "жж" + z + "жж"},  // two-byte characters stay whole
  };
  for (const auto& c : cases) EXPECT_EQ(WithBreakOpportunities(c.in, c.maxRun), c.out) << c.in;
}

}  // namespace
}  // namespace pixtrel

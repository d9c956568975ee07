/*
 * Remembering a text puts it first and removes any earlier copy of it. After 30 more texts only
 * the newest kMaxTexts are kept, "29" first and "10" last.
 */
#include "app/operations/dialogs/ExpressionHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pixtrel {
namespace {

TEST(ExpressionHistory, NewestFirstWithoutRepeatsUpToTheLimit) {
  TExpressionHistory history("example");
  history.Remember("a");
  history.Remember("b");
  history.Remember("example");
  EXPECT_EQ(history.Texts(), (std::vector<std::string>{"example", "b", "a"}));
  for (int i = 0; i < 30; ++i) history.Remember(std::to_string(i));
  ASSERT_EQ(history.Texts().size(), TExpressionHistory::kMaxTexts);
  EXPECT_EQ(history.Texts().front(), "29");
  EXPECT_EQ(history.Texts().back(), "10");
}

}  // namespace
}  // namespace pixtrel

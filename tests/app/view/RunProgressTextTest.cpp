/*
 * Checks the progress-line texts: the percentage alone while too little is done to estimate, then
 * with an ETA scaled from the elapsed rate, and the finished and plain duration formats.
 */
#include <gtest/gtest.h>

#include "app/view/RunProgressText.h"

namespace pixtrel {
namespace {

TEST(RunProgressText, ShowsThePercentageThenTheTimeLeft) {
  const struct {
    int64_t done, total;
    double elapsed;
    const char* text;
  } cases[] = {
      {0, 200, 0, "0%"},
      {9, 200, 3, "4%"},                      // too early to estimate
      {10, 200, 2, "5%      ETA: 0:38"},      // 2 s per 10: 190 left take 38 s
      {150, 200, 300, "75%      ETA: 1:40"},  // 100 s left
      {1, 100, 4000, "1%"},
      {10, 100, 400, "10%      ETA: 1:00:00"},
      {200, 200, 61.9, "100%      ETA: 0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunProgressText(c.done, c.total, c.elapsed), c.text) << c.done;
  // 61.9 s shows as 1:01 with the fraction dropped; 3725 s is 1 h 2 min 5 s.
  EXPECT_EQ(RunDoneText(61.9), "Done  (1:01)");
  EXPECT_EQ(DurationText(3725), "1:02:05");
}

}  // namespace
}  // namespace pixtrel

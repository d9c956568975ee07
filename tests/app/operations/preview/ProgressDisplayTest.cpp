/*
 * TProgressDisplay turns progress values into status text: a negative value becomes a "Process:"
 * step showing its magnitude, others a percentage, and a repeated value gives nothing. Showing 100
 * makes ClearWhenIdle true, and Forget resets both it and the repeat check.
 */
#include "app/operations/preview/ProgressDisplay.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

TEST(ProgressDisplay, ShowsStepsAndPercentagesOnceAndClearsAtTheEnd) {
  TProgressDisplay display;
  EXPECT_EQ(display.Show(-3), "Process: 3");
  EXPECT_EQ(display.Show(55), "55% done");
  EXPECT_FALSE(display.ClearWhenIdle());
  EXPECT_EQ(display.Show(55), std::nullopt);  // a repeat is not shown again
  EXPECT_EQ(display.Show(100), "100% done");
  EXPECT_TRUE(display.ClearWhenIdle());
  display.Forget();
  EXPECT_FALSE(display.ClearWhenIdle());
  EXPECT_EQ(display.Show(100), "100% done");  // forgotten: shown again
  // The magnitude of INT32_MIN, 2147483648, is printed in full.
  EXPECT_EQ(display.Show(INT32_MIN), "Process: 2147483648");
}

}  // namespace
}  // namespace pixtrel

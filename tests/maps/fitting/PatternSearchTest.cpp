#include "maps/fitting/PatternSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace pixtrel {
namespace {

TEST(PatternSearch, FindsTheMinimumOfAParabolaAndSpendsTheBudget) {
  int64_t calls = 0;
  const TPatternCost cost = [&](std::span<const double> x) {
    ++calls;
    return (x[0] - 3) * (x[0] - 3);
  };
  std::vector<double> x{0};
  const double value = PatternSearch(x, {.minStep = 0, .maxEvaluations = 100, .step = 1}, cost);
  EXPECT_EQ(x[0], 3);
  EXPECT_EQ(value, 0);
  // The budget is checked after each round of one pattern move and one exploration (at most
  // 1 + 2 calls for one coordinate).
  EXPECT_GE(calls, 100);
  EXPECT_LE(calls, 103);
}

TEST(PatternSearch, StopsAtTheTargetOrTheSmallestStep) {
  int64_t calls = 0;
  const TPatternCost cost = [&](std::span<const double> x) {
    ++calls;
    return (x[0] - 3) * (x[0] - 3) + (x[1] + 1) * (x[1] + 1);
  };
  std::vector<double> x{0, 0};
  EXPECT_LE(PatternSearch(x, {.target = 0.5, .maxEvaluations = 100000, .step = 1}, cost), 0.5);
  EXPECT_LT(calls, 100);

  calls = 0;
  x = {0, 0};
  PatternSearch(x, {.minStep = 1e-3, .maxEvaluations = 100000, .step = 1}, cost);
  EXPECT_LT(calls, 200);
  EXPECT_NEAR(x[0], 3, 1e-3);
  EXPECT_NEAR(x[1], -1, 1e-3);
}

TEST(PatternSearch, FollowsTheCurvedValleyOfTheRosenbrockFunction) {
  const TPatternCost rosenbrock = [](std::span<const double> x) {
    return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
  };
  std::vector<double> x{-1.2, 1};
  const double value = PatternSearch(x, {.minStep = 1e-9, .maxEvaluations = 200000, .step = 0.5}, rosenbrock);
  EXPECT_LT(value, 1e-8);
  EXPECT_NEAR(x[0], 1, 1e-3);
  EXPECT_NEAR(x[1], 1, 1e-3);
}

TEST(PatternSearchRestarts, LeavesALocalMinimumThatOneSearchKeeps) {
  // Two wells: a local one at x = -1 (value 1) and the global one at x = 2 (value 0), apart
  // further than a search with a small step can see.
  const TPatternCost wells = [](std::span<const double> x) {
    return std::min(1 + 4 * (x[0] + 1) * (x[0] + 1), 4 * (x[0] - 2) * (x[0] - 2));
  };
  const TPatternSearchLimits limits{.minStep = 1e-6, .maxEvaluations = 4000, .step = 0.05};
  std::vector<double> single{-1};
  EXPECT_NEAR(PatternSearch(single, limits, wells), 1, 1e-9);

  uint32_t seed = 1;
  const TUniformSource uniform = [&] {
    seed = seed * 134775813u + 1u;
    return seed / 4294967296.0;
  };
  std::vector<double> restarted{-1};
  EXPECT_NEAR(PatternSearchRestarts(restarted, 2, 20, limits, wells, uniform), 0, 1e-9);
  EXPECT_NEAR(restarted[0], 2, 1e-4);
}

}  // namespace
}  // namespace pixtrel

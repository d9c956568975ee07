#pragma once
// The derivative-free minimiser the restoration, lens-correction and warp fits share: the
// Hooke-Jeeves pattern search, and repeated searches from randomly displaced starts.
#include <cstdint>
#include <functional>
#include <span>

namespace pixtrel {

// The value to minimise at a point (one call is one evaluation). What the original design passed
// as a tag travels in the callable's captures.
using TPatternCost = std::function<double(std::span<const double> x)>;

// A uniform random number in [0, 1).
using TUniformSource = std::function<double()>;

struct TPatternSearchLimits {
  double target = -1.7e308;  // stop once the best value is at or below this
  double minStep = 0;        // stop once the step has been halved below this
  int64_t maxEvaluations = 1000;
  double step = 0.1;  // the first exploration step on every coordinate
};

// Minimises Cost from X (in: the start point; out: the best point found) and returns the best
// value. Exploration tries +Step and -Step on each coordinate; a move that gains is followed by a
// pattern move along it, a round without gain halves the step.
double PatternSearch(std::span<double> x, const TPatternSearchLimits& limits, const TPatternCost& cost);

// Runs PatternSearch Runs times, each with MaxEvaluations / Runs evaluations: first from X, then
// from the best point displaced by normally distributed offsets of standard deviation Spread
// (10 x Step when Spread is 0). X ends at the best point; returns its value.
double PatternSearchRestarts(std::span<double> x, double spread, int32_t runs, const TPatternSearchLimits& limits,
                             const TPatternCost& cost, const TUniformSource& uniform);

}  // namespace pixtrel

/*
 * Minimises a cost by pattern search: each round explores every coordinate by plus and minus the
 * step, a round that gains is followed by a pattern move that extrapolates from the last base
 * point, and a round without gain returns to that base and halves the step. TCountedCost is shared
 * by every call and counts each evaluation, but the budget is checked only between rounds, so a
 * round already begun runs to its end. PatternSearchRestarts repeats the search from
 * Gaussian-displaced copies of the best point and keeps a result only if it is strictly lower.
 */
#include "maps/fitting/PatternSearch.h"

#include <cmath>
#include <vector>

namespace pixtrel {

namespace {

// Counts evaluations against the budget.
class TCountedCost {
public:
  TCountedCost(const TPatternCost& cost, int64_t budget) : cost_(cost), left_(budget) {}
  double operator()(std::span<const double> x) {
    --left_;
    return cost_(x);
  }
  bool Exhausted() const { return left_ <= 0; }

private:
  const TPatternCost& cost_;
  int64_t left_;
};

// Tries +Step and -Step on each coordinate of X in turn, keeping a move that lowers Value.
void Explore(std::span<double> x, double& value, double step, TCountedCost& cost) {
  // Each coordinate costs two evaluations, and a kept move is seen by the coordinates after it.
  for (size_t i = 0; i < x.size(); ++i) {
    const double start = x[i];
    x[i] = start + step;
    const double up = cost(x);
    x[i] = start - step;
    const double down = cost(x);
    // When both directions lower the value by the same amount, the plus move wins.
    if (up < value && down >= up) {
      x[i] = start + step;
      value = up;
    } else if (down < value) {
      x[i] = start - step;
      value = down;
    } else {
      x[i] = start;
    }
  }
}

// A normally distributed number, mean 0 and standard deviation 1, by the polar method.
double Gaussian(const TUniformSource& uniform) {
  for (;;) {
    const double u = 2 * uniform() - 1;
    const double v = 2 * uniform() - 1;
    const double s = u * u + v * v;
    // The point is rejected outside the unit disc and at the origin, where log(0) would be taken.
    // Only u is used for the result.
    if (s > 0 && s < 1) return u * std::sqrt(-2 * std::log(s) / s);
  }
}

}  // namespace

double PatternSearch(std::span<double> x, const TPatternSearchLimits& limits, const TPatternCost& cost) {
  TCountedCost counted(cost, limits.maxEvaluations);
  double step = limits.step;
  double current = counted(x);
  double best = current;
  std::vector<double> base(x.begin(), x.end());
  Explore(x, current, step, counted);
  do {
    // Here x is set back to base, the best point so far, so current takes the best value again.
    if (current >= best) {
      current = best;
      std::copy(base.begin(), base.end(), x.begin());
      step /= 2;
    } else {
      best = current;
      for (size_t i = 0; i < x.size(); ++i) {
        // For example, base 1 and x 1.5 give a new base of 1.5 and a trial point of 2.0. The trial
        // is kept only if the next round finds a gain from it.
        const double moved = x[i] + (x[i] - base[i]);
        base[i] = x[i];
        x[i] = moved;
      }
      current = counted(x);
    }
    Explore(x, current, step, counted);
  } while (!counted.Exhausted() && step >= limits.minStep && best > limits.target);
  // The last round may end at a pattern point that is worse than the base, so the base is
  // restored.
  if (best < current) {
    current = best;
    std::copy(base.begin(), base.end(), x.begin());
  }
  return current;
}

double PatternSearchRestarts(std::span<double> x, double spread, int32_t runs, const TPatternSearchLimits& limits,
                             const TPatternCost& cost, const TUniformSource& uniform) {
  TPatternSearchLimits perRun = limits;
  // A runs value of 0 or less divides by 1, and then only the first search is made.
  perRun.maxEvaluations = limits.maxEvaluations / (runs > 0 ? runs : 1);
  // Each run stops only on its budget or on minStep.
  perRun.target = -1.7e308;
  double best = PatternSearch(x, perRun, cost);
  const double sigma = spread != 0 ? spread : 10 * limits.step;
  std::vector<double> saved(x.size());
  for (int32_t run = 1; run < runs; ++run) {
    // Here x holds the best point found so far, so it is saved before it is displaced.
    std::copy(x.begin(), x.end(), saved.begin());
    for (double& value : x) value += sigma * Gaussian(uniform);
    const double value = PatternSearch(x, perRun, cost);
    if (value >= best)
      std::copy(saved.begin(), saved.end(), x.begin());
    else
      best = value;
  }
  return best;
}

}  // namespace pixtrel

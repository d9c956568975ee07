/*
 * Fits the one-parameter lens model to lines the user marked as straight. FitLensToLines checks
 * the lines, moves each line's middle point to index 1, and then runs a pattern search. The search
 * minimises the summed distance of each transformed middle point from the line through its
 * transformed ends. One TLensCorrectionTransform serves every cost evaluation, which sets its
 * strength and centre before mapping the points.
 */
#include "processing/lens/LensLineFit.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "processing/lens/LensCorrectionTransform.h"

namespace pixtrel {

namespace {

double Distance(TPointD a, TPointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The search's settings: the strength alone runs once; strength and centre restart from 50
// displaced starts, 2000 evaluations each.
constexpr TPatternSearchLimits kStrengthOnly{.target = -1.7e308, .minStep = 0, .maxEvaluations = 10000, .step = 0.01};
constexpr TPatternSearchLimits kStrengthAndCenter{
    .target = -1.7e308, .minStep = 1e-9, .maxEvaluations = 100000, .step = 0.01};
constexpr int32_t kRestarts = 50;

}  // namespace

void PutMiddlePointInMiddle(TMarkedLine& line) {
  auto& p = line.points;
  // Each entry sums one point's distances to the other two: for points at x = 0, 10 and 4 on a
  // line the sums are 14, 16 and 10, so index 2 is swapped into the middle.
  const double sums[3] = {Distance(p[0], p[1]) + Distance(p[0], p[2]), Distance(p[1], p[0]) + Distance(p[1], p[2]),
                          Distance(p[2], p[0]) + Distance(p[2], p[1])};
  size_t best = 0;
  for (size_t i = 1; i < 3; ++i)
    if (sums[i] < sums[best]) best = i;
  std::swap(p[1], p[best]);
}

double LineError(const std::array<TPointD, 3>& points) {
  const TPointD a = points[0], m = points[1], b = points[2];
  const double length = Distance(a, b);
  if (length == 0) return Distance(a, m);
  // The cross product of the base vector and the middle-to-base vector, divided by the base
  // length: a = (0, 0), b = (10, 0), m = (5, 3) gives |10 * -3 - (-5) * 0| / 10 = 3.
  return std::abs((b.x - a.x) * (a.y - m.y) - (a.x - m.x) * (b.y - a.y)) / length;
}

int32_t FirstIncompleteLine(std::span<const TMarkedLine> lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].count < 3) return static_cast<int32_t>(i);
  return -1;
}

TLensParameters FitLensToLines(std::span<TMarkedLine> lines, int32_t width, int32_t height, bool lockCenter,
                               const TLensParameters& start, const TUniformSource& uniform) {
  if (lines.empty()) throw Exception("No lines defined");
  if (FirstIncompleteLine(lines) >= 0) throw Exception("Three points must be set for each line");
  for (TMarkedLine& line : lines) PutMiddlePointInMiddle(line);

  TLensCorrectionTransform transform(width, height);
  // X = (strength, centre x fraction, centre y fraction); with the centre locked only the first.
  std::vector<double> x{start.red, start.centerX, start.centerY};
  const auto cost = [&](std::span<const double> v) {
    // The span's length tells the mode: with one value the centre stays at the start fractions in
    // x[1] and x[2], which the single-value search never changes.
    const bool withCenter = v.size() == 3;
    transform.SetStrength(v[0]);
    transform.SetCenter(width * (withCenter ? v[1] : x[1]), height * (withCenter ? v[2] : x[2]));
    double sum = 0;
    for (const TMarkedLine& line : lines) {
      std::array<TPointD, 3> mapped;
      for (size_t i = 0; i < 3; ++i) mapped[i] = transform.Transform(line.points[i]);
      sum += LineError(mapped);
    }
    return sum;
  };
  if (lockCenter)
    PatternSearch(std::span(x).first(1), kStrengthOnly, cost);
  else
    PatternSearchRestarts(x, 0, kRestarts, kStrengthAndCenter, cost, uniform);
  // The one fitted strength goes into all three colour planes.
  return {.centerX = x[1], .centerY = x[2], .red = x[0], .green = x[0], .blue = x[0]};
}

}  // namespace pixtrel

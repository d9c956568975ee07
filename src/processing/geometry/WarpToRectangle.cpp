#include "processing/geometry/WarpToRectangle.h"

#include <cmath>
#include <span>

#include "base/Exceptions.h"
#include "maps/fitting/PatternSearch.h"

namespace pixtrel {

namespace {

constexpr char kBadCorners[] = "The four corners must be distinct and form a convex shape without crossing edges";
// What a corner that the matrix cannot map costs.
constexpr double kFailedCost = 8.5e307;
constexpr TPatternSearchLimits kWarpSearch{.target = 0.1, .minStep = 0, .maxEvaluations = 1000000, .step = 0.1};

double Distance(TPointD a, TPointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The z component of (B - A) x (C - B): its sign tells which way the path A, B, C turns.
double Turn(TPointD a, TPointD b, TPointD c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

}  // namespace

void CheckWarpCorners(const TWarpCorners& corners) {
  for (const TPointD& p : corners)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Exception(kBadCorners);
  // A convex quadrilateral turns the same way, strictly, at every corner; a crossing
  // ("bow-tie") or a concave shape turns both ways, and coincident or collinear corners give 0.
  double turns[4];
  for (size_t i = 0; i < 4; ++i) turns[i] = Turn(corners[i], corners[(i + 1) % 4], corners[(i + 2) % 4]);
  const bool allLeft = turns[0] > 0 && turns[1] > 0 && turns[2] > 0 && turns[3] > 0;
  const bool allRight = turns[0] < 0 && turns[1] < 0 && turns[2] < 0 && turns[3] < 0;
  if (!allLeft && !allRight) throw Exception(kBadCorners);
}

TPointD WarpRectangleSize(const TWarpCorners& c) {
  return {(Distance(c[3], c[0]) + Distance(c[1], c[2])) / 2, (Distance(c[0], c[1]) + Distance(c[2], c[3])) / 2};
}

TWarpCorners WarpRectangle(const TWarpCorners& corners) {
  const TPointD size = WarpRectangleSize(corners);
  return {{{0, 0}, {0, size.y}, {size.x, size.y}, {size.x, 0}}};
}

TProjectiveMatrix FitWarpMatrix(const TWarpCorners& corners, const TWarpCorners& targets, int32_t width,
                                int32_t height) {
  const auto matrixOf = [&](std::span<const double> v) {
    TProjectiveMatrix m;
    for (size_t i = 0; i < 9; ++i) m[i] = v[i];
    m[2] *= width;
    m[5] *= height;
    return m;
  };
  const auto cost = [&](std::span<const double> v) {
    const TProjectiveMatrix m = matrixOf(v);
    double sum = 0;
    for (size_t i = 0; i < 4; ++i) {
      const TPointD p = corners[i];
      const double d = p.x * m[6] + p.y * m[7] + m[8];
      const double x = (p.x * m[0] + p.y * m[1] + m[2]) / d, y = (p.x * m[3] + p.y * m[4] + m[5]) / d;
      sum += (x - targets[i].x) * (x - targets[i].x) + (y - targets[i].y) * (y - targets[i].y);
    }
    return std::isfinite(sum) ? sum : kFailedCost;
  };
  std::array<double, 9> x{1, 0, 0, 0, 1, 0, 0, 0, 1};
  PatternSearch(x, kWarpSearch, cost);
  return matrixOf(x);
}

void WarpImage(TLinearBitmap& image, const TWarpCorners& corners, const TWarpCorners& targets, bool autoCrop) {
  CheckWarpCorners(corners);
  CheckWarpCorners(targets);
  const TProjectiveMatrix matrix = FitWarpMatrix(corners, targets, image.Width(), image.Height());
  TLinearBitmap result;
  TTransformOffset offset;
  TransformBitmap(image, &result, matrix, offset, 0,
                  autoCrop ? TTransformMode::CroppedBox : TTransformMode::BoundingBox);
  image.MoveFrom(result);
}

}  // namespace pixtrel

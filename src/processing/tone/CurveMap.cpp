/*
 * Builds tables through control points. CurveMap samples a piecewise Lagrange curve over the point
 * index and writes each sample at its rounded x. BrightnessContrastMap turns the two edits into
 * five points and draws them over the identity table.
 */
#include "processing/tone/CurveMap.h"

#include <algorithm>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

constexpr int32_t kSamplesPerSegment = 384;
constexpr size_t kWindowSize = 4;

// The Lagrange polynomial through the values at indices First .. First + Count - 1, at U.
double Lagrange(std::span<const TControlPoint> points, size_t first, size_t count, double u, bool takeY) {
  // Weight j is the product of (u - m)/(j - m) over the window's other indices, so it is 1 at u =
  // j and 0 at the other indices, and the sum passes through every window point; e.g. window 0..1
  // at u = 0.25 gives weights 0.75 and 0.25.
  double sum = 0;
  for (size_t j = first; j < first + count; ++j) {
    double weight = 1;
    for (size_t m = first; m < first + count; ++m)
      if (m != j) weight *= (u - static_cast<double>(m)) / (static_cast<double>(j) - static_cast<double>(m));
    sum += weight * (takeY ? points[j].Y : points[j].X);
  }
  return sum;
}

void SetEntry(TLut& lut, double x, double y) {
  // Samples whose rounded x falls outside 0..255 are dropped, not clamped, so a curve leaving the
  // table writes nothing there.
  const double column = RoundHalfEven(x);
  if (column >= 0 && column <= 255) lut[static_cast<size_t>(column)] = ClampByte(y);
}

}  // namespace

void CurveMap(TLut& lut, std::span<const TControlPoint> points) {
  // No points leave the table untouched.
  if (points.empty()) return;
  const size_t count = points.size();
  // Fewer than four points shrink the window to all of them, so the polynomial's degree is count -
  // 1.
  const size_t window = std::min(count, kWindowSize);
  for (size_t segment = 0; segment + 1 < count; ++segment) {
    // The window of points i-1 .. i+2, pushed inwards at both ends of the curve.
    const size_t first = std::min(segment == 0 ? 0 : segment - 1, count - window);
    // k starts at 1, so this segment does not sample u = segment itself; the previous segment's
    // last sample covers it, or for the first point the exact write after the loop does.
    for (int32_t k = 1; k <= kSamplesPerSegment; ++k) {
      const double u = static_cast<double>(segment) + static_cast<double>(k) / kSamplesPerSegment;
      SetEntry(lut, Lagrange(points, first, window, u, false), Lagrange(points, first, window, u, true));
    }
  }
  // Written after all samples, so the end points are exact whatever nearby samples rounded onto
  // those entries.
  SetEntry(lut, points.front().X, points.front().Y);
  SetEntry(lut, points.back().X, points.back().Y);
}

std::array<TControlPoint, 5> BrightnessContrastPoints(int32_t a, int32_t b) {
  // With a = 0 and b = 0 the points are (0,0), (40,40), (127,127), (215,215), (255,255), a
  // straight identity; a = 10 moves x left by 10 (the first point to -10), which lifts every
  // output.
  const int32_t n = b < 0 ? 1 : 0;
  const bool lowContrast = b < 75;
  return {{
      {-std::max(n, b < 0 ? a - b : a), 0},
      {lowContrast ? b - a + 40 : 114 - a, lowContrast ? 40 : 188 - 2 * b},
      {127 - a, 127},
      {lowContrast ? 215 - b - a : 141 - a, lowContrast ? 215 : 2 * b + 67},
      {n - std::min(0, b < 0 ? a + b : a) + 255, 255},
  }};
}

void BrightnessContrastMap(TLut& lut, int32_t brightness, int32_t contrast) {
  // Starts from the identity because CurveMap leaves any entry no sample reaches unchanged.
  IdentityMap(lut);
  const std::array<TControlPoint, 5> points = BrightnessContrastPoints(brightness, contrast);
  CurveMap(lut, points);
}

}  // namespace pixtrel

#pragma once
// Fitting the lens model to lines the user marks as straight: three points on each, the model's
// strength (and optionally its centre) chosen so that the corrected points lie on straight lines.
#include <array>
#include <cstdint>
#include <span>

#include "maps/fitting/PatternSearch.h"
#include "processing/geometry/PointD.h"
#include "processing/lens/LensCorrection.h"

namespace pixtrel {

// One marked line: Count of its three points are set.
struct TMarkedLine {
  std::array<TPointD, 3> points{};
  int32_t count = 0;
};

// Swaps the point whose summed distance to the other two is smallest (the first on a tie) into
// the middle, so that the order of the clicks does not matter.
void PutMiddlePointInMiddle(TMarkedLine& line);

// The distance of the middle point from the straight line through the other two (from the first
// point when the two coincide).
double LineError(const std::array<TPointD, 3>& points);

// The index of the first line with fewer than three points, or -1.
int32_t FirstIncompleteLine(std::span<const TMarkedLine> lines);

// Fits the strength of an image of Width x Height to Lines (middles put in the middle first),
// starting from Start's red strength and centre: the strength alone with LockCenter, else
// strength and centre with restarts drawn from Uniform. The result has the fitted strength in
// all three planes. Raises "No lines defined" for no line and "Three points must be set for
// each line" for an incomplete one.
TLensParameters FitLensToLines(std::span<TMarkedLine> lines, int32_t width, int32_t height, bool lockCenter,
                               const TLensParameters& start, const TUniformSource& uniform);

}  // namespace pixtrel

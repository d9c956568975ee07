#pragma once
// Where the pixels of one destination row come from under a projective map: the source column
// and row of each pixel and its fractions towards the next ones, for a whole row at once so
// that the coordinates can be computed several pixels at a time.
#include <cstdint>
#include <vector>

#include "processing/geometry/ProjectiveTransform.h"

namespace pixtrel {

// The destination row and the source area it samples.
struct TRowProjection {
  double destY = 0;    // the row's transformed y (row index plus offset)
  double offsetX = 0;  // added to each column index
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
};

// One entry per destination pixel. Where Inside is 0 (the point maps outside [0, W) x [0, H) or
// has no finite source position) the other entries are unspecified.
struct TRowSourcePoints {
  std::vector<uint8_t> inside;
  std::vector<int32_t> column, row;
  std::vector<double> u, v;

  void Resize(int32_t count);
};

// Fills Points for destination pixels 0 .. Count - 1 of the row: pixel x maps through Inverse
// from (x + OffsetX, DestY); numerators and denominator are each (X m0 + Y m1) + m2 in doubles,
// a negative denominator turns all three's signs, the point is inside when 0 <= numerator <
// length x denominator on both axes (tested before dividing, so nothing near the horizon
// overflows), and then column = min(trunc(numerator / denominator), W - 1), u the rest.
// Uses AVX2 where the processor has it; the results are the same to the bit either way.
void ProjectRow(const TProjectiveMatrix& inverse, const TRowProjection& projection, int32_t count,
                TRowSourcePoints& points);

// The same a pixel at a time: the reference the vector path is held to.
void ProjectRowScalar(const TProjectiveMatrix& inverse, const TRowProjection& projection, int32_t count,
                      TRowSourcePoints& points);

}  // namespace pixtrel

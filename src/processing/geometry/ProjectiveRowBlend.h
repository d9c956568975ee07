#pragma once
// The pixels of one destination row of a projective warp from their source points: the four
// neighbours blended bilinearly in doubles and rounded halves to even; a point in the source's
// last column or row (no right or lower neighbour) takes the nearest pixel; a point outside
// leaves the destination pixel as it is.
#include <cstdint>
#include <vector>

#include "processing/geometry/ProjectiveRowPoints.h"

namespace pixtrel {

// Source row addresses and width; Channels 1 (grey) or 3 (colour).
struct TBlendSource {
  const std::vector<const uint8_t*>& rows;
  int32_t width;
  int32_t channels;
};

// Per channel: upper = (1 - u) top-left + u top-right, lower likewise on the row below, value
// = (1 - v) upper + v lower. Uses AVX2 where the processor has it, with the same bytes.
void BlendRow(const TBlendSource& source, const TRowSourcePoints& points, int32_t count, uint8_t* out);

// The same a pixel at a time: the reference the vector path is held to.
void BlendRowScalar(const TBlendSource& source, const TRowSourcePoints& points, int32_t count, uint8_t* out);

}  // namespace pixtrel

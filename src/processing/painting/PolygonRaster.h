#pragma once
// Filling a closed polygon with integer corners on a pixel grid, its outline included.
#include <cstdint>
#include <vector>

#include "processing/painting/PenSetup.h"

namespace pixtrel {

// A Side x Side grid of flags (row by row): set where a pixel centre lies inside or on the
// polygon Points (closed: the last point repeats the first), or where a line of the outline
// passes. Points are in grid coordinates.
std::vector<uint8_t> FillPolygon(const std::vector<TPaintPoint>& points, int32_t side);

}  // namespace pixtrel

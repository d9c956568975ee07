#pragma once
// Edge-directed enlargement of a double map by a factor of two. Every new sample is predicted
// from its four nearest known neighbours with weights fitted by least squares on the surrounding
// known samples, so that edges stay sharp where a plain interpolation would blur them.
#include <cstdint>

#include "maps/FloatMap.h"

namespace pixtrel {

// Dest (the source itself when Dest is null or the source) becomes the 2W x 2H doubled map;
// source element (x, y) lands unchanged at (2x, 2y). Order is the training window size M
// (4 or 6). Flat neighbourhoods (total variance of the four neighbours not above
// (max - min)^2 / 2000) and, for the diagonal samples, the border take the neighbours' mean; a
// singular fit takes equal weights. The outer odd row and column are filled from their
// neighbours at the end. A constant map stays constant. Rows are split over the cores in three
// passes with a join between them; one and many threads give equal results.
void WienerDouble(TFloatMap& source, int32_t order, TFloatMap* dest = nullptr);

}  // namespace pixtrel

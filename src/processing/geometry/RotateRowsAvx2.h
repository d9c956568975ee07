#pragma once
// Rows of the gamma-1 rotation of a 24-bit image, four pixels at a time in AVX2 registers. The
// back mapping runs in double lanes with the scalar path's operations in its order (no fused
// multiply-add), the blend in integers, so every byte equals FixedPointPixel's.
#include <cstdint>

#include "processing/geometry/RotateSampling.h"

namespace pixtrel {

// Whether the processor runs these rows.
bool HasRotateRowsAvx2();

// Pixels From .. To - 1 of destination row Y (Out pointing at the row): each group of four
// pixels whose sources all lie inside a source of at least 2 x 2 pixels in vector lanes, the
// others one at a time.
void FixedPointColorRowAvx2(const TRotateSource& source, const TBackMapping& map, int32_t y, uint8_t* out, int32_t from,
                            int32_t to);

}  // namespace pixtrel

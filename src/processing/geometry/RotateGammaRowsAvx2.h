#pragma once
// Rows of the rotation at gammas other than 1, four pixels at a time in AVX2 registers, for grey
// and 24-bit images. The back mapping and the linear-light mix run in double lanes with the
// scalar path's operations in its order (no fused multiply-add), and the mix is rounded and
// compressed as TGammaTable::FromLinear does, so every byte equals GammaPixel's.
#include <cstdint>

#include "image/GammaTable.h"
#include "processing/geometry/RotateSampling.h"

namespace pixtrel {

// Pixels From .. To - 1 of destination row Y (Out pointing at the row) of an image of Channels
// 1 or 3 bytes a pixel: each group of four pixels whose sources all lie inside a source of at
// least 2 x 2 pixels in vector lanes, the others one at a time. Needs HasRotateRowsAvx2().
void GammaRowAvx2(const TRotateSource& source, int32_t channels, const TBackMapping& map, const TGammaTable& gamma,
                  int32_t y, uint8_t* out, int32_t from, int32_t to);

}  // namespace pixtrel

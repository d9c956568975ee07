#pragma once
// Geometric helpers of double maps: tiling and bilinear resizing.
#include <cstdint>

#include "maps/FloatMap.h"

namespace pixtrel {

// Dest (the map itself when Dest is null or the map) becomes CountX x CountY copies of the map
// side by side, copy (i, j) at (i W, j H). A negative count or a result wider or higher than
// the 32-bit range raises ELinearBitmap "Invalid bitmap size"; one too large for memory "Out of
// memory".
void Tile(TFloatMap& map, int32_t countX, int32_t countY, TFloatMap* dest = nullptr);

// Dest (the map itself when Dest is null or the map) becomes NewWidth x NewHeight by bilinear
// interpolation. Per axis of source size n and target size m, target sample i reads source
// position s0 + i step: m <= 1: s0 = 0.5, step 0; shrinking with e = m / n >= 0.5:
// s0 = 1 - e, step = (n - 1 - 2 (1 - e)) / (m - 1); shrinking further: s0 = 0.5,
// step = (n - 2) / (m - 1); growing: s0 = 0, step = (n - 1) / (m - 1). Positions on the last row
// or column read only that row or column, so a one-row or one-column source is stretched.
// Nothing happens when the size is unchanged and no separate Dest is given. An empty source
// with a non-empty target raises ELinearBitmap "Invalid bitmap size".
void ResizeBilinear(TFloatMap& map, int32_t newWidth, int32_t newHeight, TFloatMap* dest = nullptr);

}  // namespace pixtrel

#pragma once
// Recursive smoothing that stops at edges: a one-pole running mean whose pole shrinks to 0 where
// an edge map reaches 1, so that no value leaks across an edge.
#include "maps/FloatMap.h"

namespace pixtrel {

// Out := Map smoothed with a = X / 4: at each sample e = a (1 - edge) and s := (s e + v) /
// (e + 1); rows forward (s starting at the row's first value) and backward with HorizontalEdges,
// then columns forward and backward with VerticalEdges. X <= 0 copies the map. The edge maps
// must have Map's size (else ELinearBitmap "Invalid bitmap size"). Out may not be Map.
void AdaptiveRecursiveSmooth(const TFloatMap& map, const TFloatMap& horizontalEdges, const TFloatMap& verticalEdges,
                             TFloatMap& out, double x);

}  // namespace pixtrel

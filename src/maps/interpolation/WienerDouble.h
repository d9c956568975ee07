#pragma once
// Edge-directed enlargement of a whole double map by a factor of two (TWienerRowDoubler made
// into a map).
#include <cstdint>

#include "maps/FloatMap.h"

namespace pixtrel {

// Dest (the source itself when Dest is null or the source) becomes the 2W x 2H doubling of
// Source by TWienerRowDoubler with window size Order and Source's own smallest and largest
// element. An empty source gives an empty map.
void WienerDouble(TFloatMap& source, int32_t order, TFloatMap* dest = nullptr);

}  // namespace pixtrel

#pragma once
// Two-dimensional correlation of a double map with a kernel, split over the cores by rows:
//   result(x, y) = sum_{i,j} Kernel(i, j) x Source(x + j - cx, y + i - cy),
// centre (cy, cx) = (rows div 2, cols div 2). Outside the map the source is reflected: -k reads
// k (top and left, without the edge sample) and N - 1 + k reads N - k (bottom and right, with
// it), folded again until the index lies inside, so any kernel works on any map (one row or
// column included). Each element is summed in the same order whatever the thread count.
#include <cstdint>

namespace pixtrel {

class TFloatMap;
class TMatrix;

// The index a coordinate outside 0 ... Size - 1 reads (Size >= 1).
int32_t ReflectIndex(int64_t index, int32_t size) noexcept;

// Dest := correlation of Source with Kernel; Dest is sized like Source and must not be Source.
void CorrelateMap(const TFloatMap& source, const TMatrix& kernel, TFloatMap& dest);

}  // namespace pixtrel

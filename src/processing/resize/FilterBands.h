#pragma once
// A separable tap-filter resize run in bands of destination rows: each band filters across only
// the source rows its rows' taps reach, keeps them in a small ring that stays in the cache, and
// filters them down at once, instead of filtering the whole image across into an intermediate
// the size of the source.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/SampleCoding.h"

namespace pixtrel {

// Source rows (Width pixels of Dest's pixel size) through ToLinear, Across (to Dest's width) and
// Down (to Dest's height) and FromLinear into Dest: the same values as FilterRows and then
// FilterColumns. Bands run on all cores.
void FilterBands(const std::vector<const uint8_t*>& sourceRows, int32_t width, const TSampleCoding& coding,
                 const TLineFilterResampleData& across, const TLineFilterResampleData& down, TLinearBitmap& dest);

}  // namespace pixtrel

#pragma once
// The two passes of a filtered resize whose line resampler is a tap filter, each running many
// lines side by side in vector lanes. Every lane sums its own line's taps in tap order in single
// precision, multiplying and then adding, so the results equal those of resampling one line at a
// time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "processing/resize/FilterResample.h"
#include "processing/resize/SampleCoding.h"

namespace pixtrel {

// Source rows First .. First + 7 (those there are) through ToLinear and the filter: row First +
// r into Out[r], each value clamped to 0..255.
void FilterRowBlock(const std::vector<const uint8_t*>& sourceRows, int32_t first, int32_t width, int32_t channels,
                    const TSampleCoding& coding, const TLineFilterResampleData& filter, float* const* out);

// Every source row (Channels interleaved samples per pixel, Width pixels) through ToLinear and
// the filter into Rows: row y at y x OutputLength x Channels, each value clamped to 0..255.
// Blocks of rows run on all cores.
void FilterRows(const std::vector<const uint8_t*>& sourceRows, int32_t width, int32_t channels,
                const TSampleCoding& coding, const TLineFilterResampleData& filter, float* rows);

// One destination row of the column pass before FromLinear: Sums[i] = the sum over taps t of
// Weights[t] x TapRows[t][i], in tap order, for i < Length.
void SumTapRows(const float* const* tapRows, const float* weights, size_t tapCount, size_t length, float* sums);

// SumTapRows, then FromLinear of every sum into Out.
void FilterColumnRow(const float* const* tapRows, const float* weights, size_t tapCount, size_t length,
                     const TSampleCoding& coding, uint8_t* out);

}  // namespace pixtrel

#pragma once
// The column pass of the two-dimensional Fourier transform: the columns of a complex map are
// split into blocks of at least 16; block 0 runs on the calling thread, every other block in a
// background thread of its own. Every started thread is joined before the first failure (in
// block order) is raised again, so no thread outlives the call.
#include <cstdint>

namespace pixtrel {

class TComplexMap;

// Transforms every column of Map (Height a power of two) with the given angle.
void FFTColumns(TComplexMap& map, double angle);

// Number of column blocks FFTColumns uses for Width columns on Processors processors.
int32_t FourierColumnBlockCount(int32_t width, int32_t processors) noexcept;

namespace fourier_detail {
// Test hook: called with the block index at the start of every column block (on the thread that
// runs the block). Lets tests inject a failure into one block. Null by default.
using TColumnBlockHook = void (*)(int32_t blockIndex);
void SetColumnBlockHook(TColumnBlockHook hook) noexcept;
}  // namespace fourier_detail

}  // namespace pixtrel

#pragma once
// The correlation engine's quick path for all channels at once: the kernel walks the pixel bytes
// as they lie in the rows (a tap one pixel to the right is PixelSize bytes on), so a colour image
// needs no split into planes and no merge, and the row kernels keep each sum in registers. The
// bytes are those of FilterBitmap's definition (FilterBitmap.h), mirrored borders included.
#include <cstdint>

#include "image/LinearBitmap.h"
#include "processing/filters/FilterBitmap.h"

namespace pixtrel {

// The largest |S| any image can give with this kernel.
double KernelSumBound(const TIntegerKernel& kernel);

// Whether the quick path takes this kernel and scale: every sum fits in 32 bits, every
// coefficient in 16 bits, and the scaled sums stay below 2^51.
bool InterleavedCorrelationFits(const TIntegerKernel& kernel, double scale);

// Result (allocated here: Source's size, format and palette) := Source correlated with Kernel,
// every byte of every pixel; rows run on all cores.
void CorrelateInterleaved(const TLinearBitmap& source, TLinearBitmap& result, const TIntegerKernel& kernel,
                          int32_t offset, double scale);

// The same bytes as CorrelateInterleaved with RowKernel (one row) followed by CorrelateInterleaved
// with ColumnKernel (one column) on its result, computed in bands of rows so that the rows
// between the two passes stay in the cache. Both kernels must fit.
void CorrelateSeparable(const TLinearBitmap& source, TLinearBitmap& result, const TIntegerKernel& rowKernel,
                        const TIntegerKernel& columnKernel, int32_t offset, double scale);

}  // namespace pixtrel

#pragma once
// Rows of the plain (gamma 1) 8-bit bilinear resize computed in the four double lanes of AVX2
// registers; with gamma the table lookups dominate and the rows stay scalar. Each lane performs
// the scalar path's operations in its order (weights (1 - fx)(1 - fy), fx(1 - fy), (1 - fx)fy,
// fx fy; the four products summed left to right; no fused multiply-add), so every byte equals
// the scalar result.
#include <cstdint>
#include <vector>

#include "processing/resize/BilinearResize.h"

namespace pixtrel {

// Whether the processor runs these rows.
bool HasBilinearRowsAvx2();

// Destination pixels 0 .. Count - 1 of a row from source rows Top and Bottom, Columns giving
// each pixel's two source columns and fraction. The colour row
// reads and writes four bytes per pixel: the caller keeps Count within
// ColourRowVectorColumns; the grey row takes a multiple of four. The caller finishes the row.
void BilinearColorRowAvx2(const uint8_t* top, const uint8_t* bottom, const TAxisSample* columns, int32_t count,
                          double fy, uint8_t* out);
void BilinearGrayRowAvx2(const uint8_t* top, const uint8_t* bottom, const TAxisSample* columns, int32_t count,
                         double fy, uint8_t* out);

// The leading destination columns whose four-byte reads stay inside a source row of
// SourceWidth pixels and whose four-byte writes stay inside the destination row.
int32_t ColorRowVectorColumns(const std::vector<TAxisSample>& columns, int32_t sourceWidth);

}  // namespace pixtrel

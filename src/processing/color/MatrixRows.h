#pragma once
// A colour matrix applied to runs of byte pixels, in AVX2 lanes where the processor has them. The
// lanes run across the pixels; each pixel's products and sums are MatrixSumToByte's, in its
// order, so the bytes are those of TMatrixTables and TransformToBytes.
#include <cstdint>

#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// Pixels per run for callers that keep their planar runs on the stack, in the first-level cache.
constexpr int32_t kMatrixRun = 256;

// Out[p] := output plane FirstPlane + p of Matrix for the pixels (C0[i], C1[i], C2[i]), p <
// Planes (1 ... 3): one pass that turns each input byte into a double once for all the planes.
void MatrixPlanesOfRun(const TColorMatrix& matrix, int32_t firstPlane, int32_t planes, const uint8_t* c0,
                       const uint8_t* c1, const uint8_t* c2, int32_t count, uint8_t* const* out);

// Count Bgr24 pixels into red, green and blue bytes, and back.
void SplitBgrRun(const uint8_t* bgr, int32_t count, uint8_t* red, uint8_t* green, uint8_t* blue);
void MergeBgrRun(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int32_t count, uint8_t* bgr);

// Out[p][x] := output plane FirstPlane + p of Matrix for the Bgr24 pixel x of a row of Width
// pixels, p < Planes (1 ... 3).
void MatrixPlanesOfBgrRow(const TColorMatrix& matrix, int32_t firstPlane, int32_t planes, const uint8_t* bgr,
                          int32_t width, uint8_t* const* out);
// Bgr := the row of Width pixels whose red, green and blue are planes 0, 1, 2 of Matrix (usually
// an inverse) for the pixels (C0[x], C1[x], C2[x]).
void BgrRowOfMatrix(const TColorMatrix& matrix, const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, int32_t width,
                    uint8_t* bgr);

}  // namespace pixtrel

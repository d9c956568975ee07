#pragma once
// The general resize: every destination pixel interpolates the four source pixels around its
// sample position.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel {

// The sample positions along one axis of source length N and destination length M: output i
// samples Start + i x Step. M <= 1: the centre 0.5; enlarging or equal: corner-aligned;
// reducing to D = M / N of the length: start 1 - D for D >= 0.5, else 0.5, and the step that
// keeps the last sample as far from the end.
struct TSamplePositions {
  double start;
  double step;
};
TSamplePositions BilinearSamplePositions(int32_t sourceLength, int32_t destLength);

// One axis of a bilinear sample: the two source indices and the weight of the second. A
// position on or past the last index takes the last one whole, so a source one pixel long
// and the last column or row are never darkened by a missing neighbour.
struct TAxisSample {
  int32_t lower;
  int32_t upper;
  double fraction;
};
std::vector<TAxisSample> BilinearAxisSamples(int32_t sourceLength, int32_t destLength);

// Fills Dest (sized by the caller, same format as Source, not Source itself). Per channel the
// value is (1-fx)(1-fy) P00 + fx(1-fy) P10 + (1-fx)fy P01 + fx fy P11, rounded; with Gamma != 1
// the four samples are linear values and the sum goes through FromLinear. Gamma = 1 takes 8-bit,
// 16-bit and 24-bit images, Gamma != 1 8-bit and 24-bit (else ELinearBitmap "Unsupported pixel
// format"). Rows run on all cores; 8-bit rows run in vector lanes where the processor has AVX2,
// with the same bytes.
void BilinearResize(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

// The same one pixel at a time: the reference the vector rows are held to.
void BilinearResizeScalar(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

}  // namespace pixtrel

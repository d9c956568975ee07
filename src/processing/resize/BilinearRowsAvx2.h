#pragma once
// The 8-bit bilinear resize in single-precision vector lanes, with the exact bytes of the
// double-precision scalar sum.
//
// Each row is first interpolated across (every source row once, into floats), then the two
// interpolated rows are blended down. All weights and samples are non-negative, so the float
// result differs from the exact weighted sum by at most a few single-precision roundings of
// it: below 6 x 2^-24 x 255 < 1e-4. The double sum is within 1e-13 of the exact one. Rounding
// both to the nearest integer therefore gives the same byte unless the float value lies within
// 1e-4 of a half; every value within kUncertainMargin (about 1e-3) of a half is reported back,
// and the caller computes it the scalar way.
//
// With gamma, the rows interpolated across hold linear values (0..255) and the blend down is
// compressed through the gamma table's bytes: the same bound puts the float value within 1/40
// of a table step of the double one, and the values whose possible table indices give
// different bytes are reported back.
#include <cstdint>
#include <vector>

#include "image/GammaTable.h"
#include "processing/resize/BilinearResize.h"

namespace pixtrel {

// Whether the processor runs these rows.
bool HasBilinearRowsAvx2();

// Eight consecutive values of a destination row (value i is pixel i / Channels, channel
// i % Channels) and where their samples lie in a source row: one 16-byte load at Base and a
// byte shuffle give the eight left samples in its low half and the eight right ones in its high
// half.
struct TBilinearVector {
  int32_t base;
  alignas(16) uint8_t shuffle[16];
  alignas(32) float restX[8];  // 1 - fx of each value's pixel, the weight of the left sample
  alignas(32) float fx[8];
};

// The leading vectors of a row whose samples fit one 16-byte load inside the source row; the
// values after them are left to the scalar code.
struct TBilinearVectorPlan {
  std::vector<TBilinearVector> vectors;
  int32_t ValueCount() const { return static_cast<int32_t>(vectors.size()) * 8; }
};

TBilinearVectorPlan MakeBilinearVectorPlan(const std::vector<TAxisSample>& columns, int32_t sourceWidth,
                                           int32_t channels);

// The plan's values of one source row interpolated across into Across (ValueCount floats).
void BilinearAcrossAvx2(const TBilinearVectorPlan& plan, const uint8_t* sourceRow, float* across);

// The same in linear values: the samples through ToLinear (the gamma table's 256 values).
void BilinearAcrossLinearAvx2(const TBilinearVectorPlan& plan, const uint8_t* sourceRow, const float* toLinear,
                              float* across);

// Out[i] = round((1 - fy) x Top[i] + fy x Bottom[i]) for the plan's values; the indices whose
// rounding is uncertain are appended to Uncertain (their bytes are to be overwritten).
void BilinearDownAvx2(const TBilinearVectorPlan& plan, const float* top, const float* bottom, double fy, uint8_t* out,
                      std::vector<int32_t>& uncertain);

// Out[i] = the byte of (1 - fy) x Top[i] + fy x Bottom[i] through Gamma for the plan's values; the
// indices whose byte is uncertain are appended to Uncertain (their bytes are to be overwritten).
void BilinearDownGammaAvx2(const TBilinearVectorPlan& plan, const float* top, const float* bottom, double fy,
                           const TGammaTable& gamma, uint8_t* out, std::vector<int32_t>& uncertain);

}  // namespace pixtrel

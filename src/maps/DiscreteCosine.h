#pragma once
// One-dimensional orthonormal cosine transforms by direct summation (O(N^2) per line). Every
// cosine of the sums is one of cos(pi j / 2N), j = 0 ... 4N - 1, taken from a table computed once
// per call: no trigonometric call per term, and no error growth along the sum as a three-term
// recurrence would have (its error grows with N and broke double precision at N = 256).
//   DCT1D:  X[k] = c(k) sum_m x[m] cos(pi k (2m + 1) / 2N)   (DCT-II)
//   IDCT1D: x[m] = sum_k c(k) X[k] cos(pi k (2m + 1) / 2N)   (DCT-III, its inverse)
// with c(0) = sqrt(1/N), c(k) = sqrt(2/N). Any N >= 1.
#include <cstdint>

namespace pixtrel {

void DCT1D(const double* source, double* dest, int32_t n);
void DCT1D(const uint8_t* source, double* dest, int32_t n);
void IDCT1D(const double* source, double* dest, int32_t n);

}  // namespace pixtrel

#pragma once
// One-dimensional orthonormal cosine transforms:
//   DCT1D:  X[k] = c(k) sum_m x[m] cos(pi k (2m + 1) / 2N)   (DCT-II)
//   IDCT1D: x[m] = sum_k c(k) X[k] cos(pi k (2m + 1) / 2N)   (DCT-III, its inverse)
// with c(0) = sqrt(1/N), c(k) = sqrt(2/N). Any N >= 1.
// Lengths that are powers of two go through a complex FFT of the same length (the even samples
// followed by the odd ones in reverse, then one twiddle per coefficient); other lengths are summed
// directly, every cosine taken from a table of cos(pi j / 2N), j < 4N, computed once (a three-term
// recurrence would let the error grow with N). Both agree with the sums to double precision.
#include <cstdint>
#include <vector>

#include "maps/Complex.h"
#include "maps/Fourier.h"

namespace pixtrel {

// The transforms of one length, with their tables built once for many rows or columns.
class TCosineTransform {
public:
  explicit TCosineTransform(int32_t n);
  int32_t Length() const noexcept { return n_; }
  void Forward(const double* source, double* dest) const;
  void Forward(const uint8_t* source, double* dest) const;
  void Inverse(const double* source, double* dest) const;

private:
  template <class Sample>
  void ForwardDirect(const Sample* source, double* dest) const;
  template <class Sample>
  void ForwardByFFT(const Sample* source, double* dest) const;
  void InverseDirect(const double* source, double* dest) const;
  void InverseByFFT(const double* source, double* dest) const;

  int32_t n_;
  int32_t bits_;                 // log2 N for the FFT path, else -1
  std::vector<double> cosines_;  // direct path: cos(pi j / 2N), j < 4N
  std::vector<TComplex> turns_;  // FFT path: exp(i pi k / 2N), k < N
  std::vector<double> norms_;    // c(k)
  std::vector<TFFTPlan> plans_;  // FFT path: forward (exp(-i)) and inverse (exp(+i))
};

void DCT1D(const double* source, double* dest, int32_t n);
void DCT1D(const uint8_t* source, double* dest, int32_t n);
void IDCT1D(const double* source, double* dest, int32_t n);

}  // namespace pixtrel

/*
 * Integer helpers and two radix-2 FFT paths over TComplex arrays. FFT1D checks the length,
 * scatters the input in bit-reversed order and runs FFTInPlace, which derives each stage's twiddle
 * factors by a recurrence. TFFTPlan computes the reversal table and every stage's twiddles once,
 * at construction. Execute then runs any number of interleaved transforms of that length without
 * trigonometric calls, once the caller has put the inputs at their reversed positions.
 */
#include "maps/Fourier.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/Exceptions.h"

namespace pixtrel {

const char* const kFFTSizeMessage = "Number of samples for FFT is not a positive integer power of 2";

int64_t NextPowerOfTwo(int64_t n) noexcept {
  if (n <= 0) return 1;
  return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(n)));
}

int32_t Log2Exact(int64_t n) noexcept {
  // Powers of two above 2^31 are rejected too, so the result never exceeds 31.
  if (n <= 0 || n > (int64_t{1} << 31) || !std::has_single_bit(static_cast<uint64_t>(n))) return -1;
  return std::countr_zero(static_cast<uint64_t>(n));
}

uint32_t BitReverse(uint32_t i, int32_t bits) noexcept {
  uint32_t result = 0;
  for (int32_t b = 0; b < bits; ++b) {
    result = (result << 1) | (i & 1);
    i >>= 1;
  }
  return result;
}

void FFTInPlace(TComplex* data, int32_t n, double angle) noexcept {
  for (int32_t half = 1, a = 2; a <= n; half = a, a *= 2) {
    // In the stage of span a, butterfly j uses w = exp(i j Angle / a); w starts at 1 and turns by
    // theta after each butterfly.
    const double theta = angle / a;
    const double s = std::sin(theta);
    const double halfSine = std::sin(theta / 2);
    const double d = 2 * halfSine * halfSine;  // 1 - cos(theta), without cancellation
    for (int32_t g = 0; g < n; g += a) {
      TComplex w{1.0, 0.0};
      for (int32_t j = 0; j < half; ++j) {
        const TComplex q = data[g + j];
        const TComplex p = data[g + j + half];
        const TComplex t{w.re * p.re - w.im * p.im, w.re * p.im + w.im * p.re};
        data[g + j + half] = {q.re - t.re, q.im - t.im};
        data[g + j] = {q.re + t.re, q.im + t.im};
        const double oldIm = w.im;
        // Multiplies w by cos theta + i sin theta, written as 1 - d + i s; oldIm keeps the
        // imaginary part that the real update needs.
        w.im = w.im - (w.im * d - w.re * s);
        w.re = w.re - (w.re * d + oldIm * s);
      }
    }
  }
}

void FFT1D(const TComplex* source, TComplex* dest, int32_t n, double angle) {
  const int32_t bits = Log2Exact(n);
  // bits < 1 rejects a length of 1 as well as every length that is not a power of two.
  if (bits < 1) throw Exception(kFFTSizeMessage);
  for (int32_t i = 0; i < n; ++i) dest[BitReverse(static_cast<uint32_t>(i), bits)] = source[i];
  FFTInPlace(dest, n, angle);
}

// The storage has at least 1 and 2 entries, so N = 0 or 1 is still valid storage; no stage runs
// then, and twiddle entry 0 is never used.
TFFTPlan::TFFTPlan(int32_t n, double angle)
    : n_(n), reversed_(static_cast<size_t>(std::max(n, 1))), twiddles_(static_cast<size_t>(n < 2 ? 2 : n)) {
  const int32_t bits = std::max(0, Log2Exact(n));
  for (int32_t i = 0; i < n; ++i) reversed_[static_cast<size_t>(i)] = static_cast<int32_t>(BitReverse(i, bits));
  for (int32_t half = 1; half < n; half *= 2) {
    for (int32_t j = 0; j < half; ++j) {
      // Exact multiples of a quarter turn stay exact; the rest come from one sin/cos each.
      const double phi = angle * j / (2.0 * half);
      twiddles_[static_cast<size_t>(half + j)] = {std::cos(phi), std::sin(phi)};
    }
  }
}

void TFFTPlan::Execute(TComplex* data, int32_t lanes) const noexcept {
  const size_t stride = static_cast<size_t>(lanes);
  for (int32_t half = 1; half < n_; half *= 2) {
    const TComplex* w = twiddles_.data() + half;
    for (int32_t g = 0; g < n_; g += 2 * half) {
      for (int32_t j = 0; j < half; ++j) {
        const double wr = w[j].re;
        const double wi = w[j].im;
        TComplex* top = data + static_cast<size_t>(g + j) * stride;
        TComplex* bottom = data + static_cast<size_t>(g + j + half) * stride;
        for (size_t c = 0; c < stride; ++c) {
          const double tr = wr * bottom[c].re - wi * bottom[c].im;
          const double ti = wr * bottom[c].im + wi * bottom[c].re;
          const TComplex q = top[c];
          bottom[c] = {q.re - tr, q.im - ti};
          top[c] = {q.re + tr, q.im + ti};
        }
      }
    }
  }
}

}  // namespace pixtrel

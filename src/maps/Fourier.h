#pragma once
// One-dimensional radix-2 Fourier transforms and the integer helpers of the transforms.
// Sign convention: X[k] = sum_m x[m] exp(i Angle k m / N); Angle = +2 pi is the forward
// transform of the maps (its 2D form divides by the element count), -2 pi the inverse.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maps/Complex.h"

namespace pixtrel {

// The double closest to 2 pi: the angle of the forward transform (the inverse uses its negative).
constexpr double kFourierForward = 6.283185307179586;
constexpr double kFourierInverse = -6.283185307179586;

// The message of every transform length that is not a power of two.
extern const char* const kFFTSizeMessage;

// N itself when N is a power of two, else the next power of two; 1 for N <= 0. 64-bit, so
// every 32-bit N has an answer (NextPowerOfTwo(2^30 + 1) is 2^31).
int64_t NextPowerOfTwo(int64_t n) noexcept;
// k when N = 2^k (k = 0 ... 31), else -1.
int32_t Log2Exact(int64_t n) noexcept;
// The lowest Bits bits of I in reverse order.
uint32_t BitReverse(uint32_t i, int32_t bits) noexcept;

// In place transform of N values already in bit-reversed order: iterative radix-2 decimation in
// time with the twiddle factor advanced by a rotation recurrence (one sine pair per stage). The
// reference the faster plan below is tested against.
void FFTInPlace(TComplex* data, int32_t n, double angle) noexcept;
// Checks N (a power of two of at least 2, else kFFTSizeMessage), writes Source in bit-reversed
// order into Dest and transforms it there.
void FFT1D(const TComplex* source, TComplex* dest, int32_t n, double angle);

// The same transform with all twiddle factors precomputed (stage by stage, contiguous) and with
// several independent transforms ("lanes") done side by side: value m of lane c lies at
// data[m * lanes + c]. Lanes let the column pass of the 2D transform work on neighbouring
// columns at once, which keeps the memory traffic in whole cache lines.
class TFFTPlan {
public:
  // N a power of two (not checked here).
  TFFTPlan(int32_t n, double angle);
  int32_t Length() const noexcept { return n_; }
  // Transforms Lanes transforms whose inputs are already in bit-reversed order.
  void Execute(TComplex* data, int32_t lanes) const noexcept;
  // BitReverse(i, log2 N) for i < N.
  int32_t Reversed(int32_t i) const noexcept { return reversed_[static_cast<size_t>(i)]; }

private:
  int32_t n_;
  std::vector<int32_t> reversed_;
  std::vector<TComplex> twiddles_;  // stage with half-size h: entries h ... 2h - 1
};

}  // namespace pixtrel

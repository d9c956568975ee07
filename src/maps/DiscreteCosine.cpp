/*
 * TCosineTransform picks its path once, in the constructor. Lengths of at least 16 that pass the
 * Log2Exact test get bits_, the twiddles and two FFT plans; all other lengths get the cosine
 * table. Forward and Inverse then dispatch on bits_ alone. DCT1D and IDCT1D rebuild the tables on
 * every call, so loops over many rows should keep one TCosineTransform instead.
 */
#include "maps/DiscreteCosine.h"

#include <cmath>
#include <numbers>

namespace pixtrel {

namespace {
// Below this length the direct sums are as fast as the FFT path.
constexpr int32_t kFFTFromLength = 16;
}  // namespace

TCosineTransform::TCosineTransform(int32_t n) : n_(n), bits_(-1) {
  const double pi = std::numbers::pi;
  norms_.resize(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) norms_[k] = std::sqrt((k == 0 ? 1.0 : 2.0) / n);
  // Length 8 is summed directly even though it is a power of two; 16 takes the FFT path.
  if (n >= kFFTFromLength && Log2Exact(n) > 0) {
    bits_ = Log2Exact(n);
    turns_.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      const double theta = pi * k / (2.0 * n);
      turns_[k] = {std::cos(theta), std::sin(theta)};
    }
    plans_.emplace_back(n, -2 * pi);
    plans_.emplace_back(n, 2 * pi);
    return;
  }
  // The 4N entries cover angles 0 to 2pi, one full period of the cosine, so any index k (2m + 1)
  // reduced modulo 4N finds its value.
  cosines_.resize(static_cast<size_t>(4) * n);
  for (size_t j = 0; j < cosines_.size(); ++j) cosines_[j] = std::cos(pi * static_cast<double>(j) / (2.0 * n));
}

void TCosineTransform::Forward(const double* source, double* dest) const {
  if (bits_ > 0)
    ForwardByFFT(source, dest);
  else
    ForwardDirect(source, dest);
}

void TCosineTransform::Forward(const uint8_t* source, double* dest) const {
  if (bits_ > 0)
    ForwardByFFT(source, dest);
  else
    ForwardDirect(source, dest);
}

void TCosineTransform::Inverse(const double* source, double* dest) const {
  if (bits_ > 0)
    InverseByFFT(source, dest);
  else
    InverseDirect(source, dest);
}

template <class Sample>
void TCosineTransform::ForwardDirect(const Sample* source, double* dest) const {
  const int64_t turn = int64_t{4} * n_;
  for (int32_t k = 0; k < n_; ++k) {
    int64_t index = k;  // k (2m + 1), advanced by 2k per sample
    double sum = 0;
    for (int32_t m = 0; m < n_; ++m) {
      sum += static_cast<double>(source[m]) * cosines_[static_cast<size_t>(index)];
      index += 2 * k;
      // The index stays below 4N before the add and 2k < 4N, so one subtraction reduces it; N 4, k
      // 3 gives 3, 9, 15, then 21 - 16 = 5.
      if (index >= turn) index -= turn;
    }
    dest[k] = norms_[k] * sum;
  }
}

template <class Sample>
void TCosineTransform::ForwardByFFT(const Sample* source, double* dest) const {
  // v = even samples, then odd samples reversed; X[k] = c(k) Re(exp(-i pi k / 2N) V[k]).
  std::vector<TComplex> buffer(static_cast<size_t>(n_));
  for (int32_t m = 0; m < n_ / 2; ++m) {
    // Even samples fill v from the front and odd ones from the back: for N 16, x[2] goes to v[1]
    // and x[3] to v[14]. Reversed gives the slot each v entry takes in the buffer handed to
    // Execute.
    buffer[plans_[0].Reversed(m)] = {static_cast<double>(source[2 * m]), 0.0};
    buffer[plans_[0].Reversed(n_ - 1 - m)] = {static_cast<double>(source[2 * m + 1]), 0.0};
  }
  plans_[0].Execute(buffer.data(), 1);
  // Re(exp(-i theta) V) expands to cos theta Re V + sin theta Im V.
  for (int32_t k = 0; k < n_; ++k) dest[k] = norms_[k] * (turns_[k].re * buffer[k].re + turns_[k].im * buffer[k].im);
}

void TCosineTransform::InverseDirect(const double* source, double* dest) const {
  const int64_t turn = int64_t{4} * n_;
  for (int32_t m = 0; m < n_; ++m) {
    const int64_t step = 2 * int64_t{m} + 1;  // angle index k (2m + 1)
    int64_t index = 0;
    // The k = 0 term has cosine 1, so the loop starts at k = 1.
    double sum = norms_[0] * source[0];
    for (int32_t k = 1; k < n_; ++k) {
      index += step;
      if (index >= turn) index -= turn;
      sum += norms_[k] * source[k] * cosines_[static_cast<size_t>(index)];
    }
    dest[m] = sum;
  }
}

void TCosineTransform::InverseByFFT(const double* source, double* dest) const {
  // With Y[k] = X[k] / c(k) (Y[N] = 0): U[k] = exp(i pi k / 2N) (Y[k] - i Y[N - k]); v = the
  // inverse FFT of U divided by N holds the even samples, then the odd ones reversed.
  std::vector<TComplex> buffer(static_cast<size_t>(n_));
  for (int32_t k = 0; k < n_; ++k) {
    const double a = source[k] / norms_[k];
    const double b = k == 0 ? 0.0 : source[n_ - k] / norms_[n_ - k];
    const TComplex t = turns_[k];
    // This is exp(i theta) (a - i b) multiplied out into real and imaginary parts.
    buffer[plans_[1].Reversed(k)] = {a * t.re + b * t.im, a * t.im - b * t.re};
  }
  plans_[1].Execute(buffer.data(), 1);
  const double scale = 1.0 / n_;
  // Undoes the forward reordering: v[m] is x[2m] and v[N - 1 - m] is x[2m + 1].
  for (int32_t m = 0; m < n_ / 2; ++m) {
    dest[2 * m] = buffer[m].re * scale;
    dest[2 * m + 1] = buffer[n_ - 1 - m].re * scale;
  }
}

void DCT1D(const double* source, double* dest, int32_t n) { TCosineTransform(n).Forward(source, dest); }

void DCT1D(const uint8_t* source, double* dest, int32_t n) { TCosineTransform(n).Forward(source, dest); }

void IDCT1D(const double* source, double* dest, int32_t n) { TCosineTransform(n).Inverse(source, dest); }

}  // namespace pixtrel

#pragma once
// The one-pole recursive filters of RecursiveFilters.h stepped over a band of neighbouring lines
// (lanes) at once. Each lane sees exactly the steps of a line-by-line run, in the same order, so
// the results are those of one line at a time to the bit; stepping the lanes together keeps
// independent chains in flight (rows) or walks whole cache lines and lets the compiler use vector
// instructions across the lanes (columns, whose lanes are contiguous).
#include <array>
#include <cmath>
#include <cstdint>

namespace pixtrel {

// Pole weight and gain in the element type, so that single maps are filtered in single precision.
template <typename T>
struct TPole {
  T Beta;
  T Gain;
  explicit TPole(double beta) : Beta(static_cast<T>(beta)), Gain(static_cast<T>(1.0 / (beta + 1.0))) {}
};

// Most lanes of one band: 16 doubles are two cache lines of a row, 16 singles one.
constexpr int32_t kLaneCount = 16;

// A band of columns: step I of lane J is Base[I x Stride + J].
template <typename T>
struct TColumnLanes {
  T* Base;
  int64_t Stride;
  T& operator()(int32_t step, int32_t lane) const { return Base[step * Stride + lane]; }
};

// A band of rows: step I of lane J is Rows[J][I].
template <typename T>
struct TRowLanes {
  std::array<T*, kLaneCount> Rows;
  T& operator()(int32_t step, int32_t lane) const { return Rows[lane][step]; }
};

// Lanes in use (1 ... kLaneCount) and steps along each (at least 1).
struct TLaneShape {
  int32_t Lanes;
  int32_t Steps;
};

// The exponential smoothing of every lane in place, forward and back: s := c (beta s + v).
template <typename T, typename TLanes>
void SmoothLanes(const TLanes& lanes, TLaneShape shape, const TPole<T>& pole) {
  std::array<T, kLaneCount> s;
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = lanes(0, j);
  auto step = [&](int32_t i) {
    for (int32_t j = 0; j < shape.Lanes; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + lanes(i, j));
      lanes(i, j) = s[j];
    }
  };
  for (int32_t i = 0; i < shape.Steps; ++i) step(i);
  for (int32_t i = shape.Steps - 1; i >= 0; --i) step(i);
}

// The high-pass of every lane of In into Out (which must not overlap In): the forward residual
// r = v - s, then r minus its own backward smoothing.
template <typename T, typename TIn, typename TOut>
void HighPassLanes(const TIn& in, const TOut& out, TLaneShape shape, const TPole<T>& pole) {
  std::array<T, kLaneCount> s;
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = in(0, j);
  for (int32_t i = 0; i < shape.Steps; ++i) {
    for (int32_t j = 0; j < shape.Lanes; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + in(i, j));
      out(i, j) = in(i, j) - s[j];
    }
  }
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = out(shape.Steps - 1, j);
  for (int32_t i = shape.Steps - 1; i >= 0; --i) {
    for (int32_t j = 0; j < shape.Lanes; ++j) {
      s[j] = pole.Gain * (out(i, j) + pole.Beta * s[j]);
      out(i, j) = out(i, j) - s[j];
    }
  }
}

// |forward smoothing - backward smoothing| of every lane of In into Out (no overlap): the
// backward states go to Out first, the forward run then replaces each by the difference.
template <typename T, typename TIn, typename TOut>
void EdgeMagnitudeLanes(const TIn& in, const TOut& out, TLaneShape shape, const TPole<T>& pole) {
  std::array<T, kLaneCount> s;
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = in(shape.Steps - 1, j);
  for (int32_t i = shape.Steps - 1; i >= 0; --i) {
    for (int32_t j = 0; j < shape.Lanes; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + in(i, j));
      out(i, j) = s[j];
    }
  }
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = in(0, j);
  for (int32_t i = 0; i < shape.Steps; ++i) {
    for (int32_t j = 0; j < shape.Lanes; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + in(i, j));
      out(i, j) = std::abs(s[j] - out(i, j));
    }
  }
}

}  // namespace pixtrel

#pragma once
// The one-pole recursive filters of RecursiveFilters.h stepped over a band of neighbouring lines
// (lanes) at once. Each lane sees exactly the steps of a line-by-line run, in the same order, so
// the results are those of one line at a time to the bit; stepping the lanes together keeps
// independent chains in flight (rows) or walks whole cache lines and lets the compiler use vector
// instructions across the lanes (columns, whose lanes are contiguous).
#include <array>
#include <cmath>
#include <cstdint>

// The steps below are also made on vector types (RecursiveQuads.h), which only ever pass between
// inlined functions: the note that a baseline call would pass them differently does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace pixtrel {

// Pole weight and gain in the element type, so that single maps are filtered in single precision.
template <typename T>
struct TPole {
  T Beta;
  T Gain;
  explicit TPole(double beta) : Beta(static_cast<T>(beta)), Gain(static_cast<T>(1.0 / (beta + 1.0))) {}
  // A pole already made, in another element type (the lanes of a vector).
  TPole(T beta, T gain) : Beta(beta), Gain(gain) {}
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

// The two halves of a forward-and-backward filter, one step of one lane each. Forward(S, V)
// advances the forward state S by the input V and gives what the backward half reads; Backward(S,
// W) advances the backward state S by that value and gives the result. A pass starts its forward
// state at the first input and its backward state at the last forward value, so a filter can be
// stopped after any step and restarted from the states alone (RecursiveCheckpoints.h).
//
// The exponential smoothing: s := c (beta s + v) both ways.
template <typename T>
struct TSmoothSteps {
  TPole<T> Pole;
  T Forward(T& s, T v) const { return s = Pole.Gain * (Pole.Beta * s + v); }
  T Backward(T& s, T v) const { return s = Pole.Gain * (Pole.Beta * s + v); }
};

// The high-pass: the forward residual r = v - s, then r minus its own backward smoothing.
template <typename T>
struct THighPassSteps {
  TPole<T> Pole;
  T Forward(T& s, T v) const {
    s = Pole.Gain * (Pole.Beta * s + v);
    return v - s;
  }
  T Backward(T& s, T r) const {
    s = Pole.Gain * (r + Pole.Beta * s);
    return r - s;
  }
};

// One state per lane.
template <typename T>
using TLaneStates = std::array<T, kLaneCount>;

// Steps Shape.Steps of every lane through the forward half from the states S (which end as the
// states after the last step): Out(i, j) := Forward(S[j], In(i, j)). Out may be In.
template <typename TSteps, typename T, typename TIn, typename TOut>
[[gnu::always_inline]] inline void ForwardLanes(const TSteps& steps, const TIn& in, const TOut& out, TLaneShape shape,
                                                TLaneStates<T>& states) {
  TLaneStates<T> s = states;  // a copy that Out cannot alias, so that it can stay in registers
  for (int32_t i = 0; i < shape.Steps; ++i)
    for (int32_t j = 0; j < shape.Lanes; ++j) out(i, j) = steps.Forward(s[j], in(i, j));
  states = s;
}

// The backward half in place, from the last step to the first: Lanes(i, j) := Backward(S[j],
// Lanes(i, j)).
template <typename TSteps, typename T, typename TLanes>
[[gnu::always_inline]] inline void BackwardLanes(const TSteps& steps, const TLanes& lanes, TLaneShape shape,
                                                 TLaneStates<T>& states) {
  TLaneStates<T> s = states;  // as in ForwardLanes
  for (int32_t i = shape.Steps - 1; i >= 0; --i)
    for (int32_t j = 0; j < shape.Lanes; ++j) lanes(i, j) = steps.Backward(s[j], lanes(i, j));
  states = s;
}

// A whole forward-and-backward pass of every lane of In into Out (Out may be In).
template <typename TSteps, typename TIn, typename TOut>
void FilterLanes(const TSteps& steps, const TIn& in, const TOut& out, TLaneShape shape) {
  TLaneStates<decltype(steps.Pole.Beta)> s{};
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = in(0, j);
  ForwardLanes(steps, in, out, shape, s);
  for (int32_t j = 0; j < shape.Lanes; ++j) s[j] = out(shape.Steps - 1, j);
  BackwardLanes(steps, out, shape, s);
}

// The exponential smoothing of every lane in place, forward and back.
template <typename T, typename TLanes>
void SmoothLanes(const TLanes& lanes, TLaneShape shape, const TPole<T>& pole) {
  FilterLanes(TSmoothSteps<T>{pole}, lanes, lanes, shape);
}

// The high-pass of every lane of In into Out (which must not overlap In).
template <typename T, typename TIn, typename TOut>
void HighPassLanes(const TIn& in, const TOut& out, TLaneShape shape, const TPole<T>& pole) {
  FilterLanes(THighPassSteps<T>{pole}, in, out, shape);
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

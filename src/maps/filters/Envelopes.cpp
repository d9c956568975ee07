/*
 * Computes in-place upper and lower envelopes of a float map. Along each line a running value is
 * kept as a weighted mean of the element and the previous running value. An element beyond it,
 * below for the upper envelope and above for the lower, is replaced by it; any other element
 * restarts it. Each line is swept from both ends, over rows and/or columns, for a fixed number of
 * rounds. The weighted form takes the mean's weight per element from a weight map.
 */
#include "maps/filters/Envelopes.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int32_t kPlainRounds = 2;
constexpr int32_t kWeightedRounds = 8;

struct TUpper {
  // For the upper envelope an element below the running value is raised to it; TLower mirrors
  // this.
  static bool Beyond(float v, float l) { return v < l; }
};
struct TLower {
  static bool Beyond(float v, float l) { return v > l; }
};

// The element takes the running value L where it lies beyond it; otherwise L restarts from it.
template <typename TSide>
void Hold(float& v, float& l) {
  if (TSide::Beyond(v, l))
    v = l;
  else
    l = v;
}

// The two sweeps of one line, from both ends at once; at each step the forward sweep handles
// element i before the backward sweep handles element Length - 1 - i.
template <typename TSide>
void EnvelopeLine(const TMapLine<float>& line, float beta, float gain) {
  const int32_t last = line.Length - 1;
  // Both running values start at the line's end elements.
  float forward = line[0];
  float backward = line[last];
  // The two sweeps share one loop and write the same line, so past the middle each sweep reads
  // elements the other has already changed. A line of length 1 has both sweeps handle element 0.
  for (int32_t i = 0; i <= last; ++i) {
    float& v = line[i];
    // With gain 1 / (beta + 1) this is (v + beta * forward) / (beta + 1). Example: beta 1,
    // previous 10, v 4 gives 7, so the upper envelope raises v to 7.
    forward = gain * (v + beta * forward);
    Hold<TSide>(v, forward);
    float& w = line[last - i];
    backward = gain * (w + beta * backward);
    Hold<TSide>(w, backward);
  }
}

template <typename TSide>
void WeightedEnvelopeLine(const TMapLine<float>& line, const TMapLine<const float>& weights, float scale) {
  const int32_t last = line.Length - 1;
  float forward = line[0];
  float backward = line[last];
  for (int32_t i = 0; i <= last; ++i) {
    float& v = line[i];
    const float betaForward = scale * weights[i];
    // A weight of 0 makes the running value equal the element, so that element stays unchanged and
    // restarts the sweep.
    forward = (v + betaForward * forward) / (betaForward + 1.0F);
    Hold<TSide>(v, forward);
    float& w = line[last - i];
    const float betaBackward = scale * weights[last - i];
    backward = (w + betaBackward * backward) / (betaBackward + 1.0F);
    Hold<TSide>(w, backward);
  }
}

template <typename TSide>
void Envelope(TFloatMap32& map, int32_t direction, double x) {
  // X of 0, negative or NaN leaves the map untouched.
  if (!(x > 0) || map.Empty()) return;
  // Filtering both directions halves beta: X = 2 gives beta 0.5 instead of 1.
  const double betaValue = direction == kBothDirections ? x / 4 : x / 2;
  const auto beta = static_cast<float>(betaValue);
  const auto gain = static_cast<float>(1.0 / (betaValue + 1.0));
  float* base = map.Elements();
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  for (int32_t round = 0; round < kPlainRounds; ++round) {
    if (FiltersRows(direction))
      ForEachRow(height, [&](int32_t y) { EnvelopeLine<TSide>(RowLine(base, width, y), beta, gain); });
    if (FiltersColumns(direction))
      ForEachColumn(width, [&](int32_t c) { EnvelopeLine<TSide>(ColumnLine(base, width, height, c), beta, gain); });
  }
}

template <typename TSide>
void WeightedEnvelope(TFloatMap32& map, const TFloatMap32& weights, double x) {
  // Sizes are checked before X, so mismatched weights raise even when X would do nothing.
  if (weights.Width() != map.Width() || weights.Height() != map.Height()) RaiseInvalidBitmapSize();
  if (!(x > 0) || map.Empty()) return;
  const auto scale = static_cast<float>(x / 16);
  float* base = map.Elements();
  const float* weightBase = weights.Elements();
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  // The weighted form always filters rows and then columns in each of its 8 rounds.
  for (int32_t round = 0; round < kWeightedRounds; ++round) {
    ForEachRow(height, [&](int32_t y) {
      WeightedEnvelopeLine<TSide>(RowLine(base, width, y), RowLine(weightBase, width, y), scale);
    });
    ForEachColumn(width, [&](int32_t c) {
      WeightedEnvelopeLine<TSide>(ColumnLine(base, width, height, c), ColumnLine(weightBase, width, height, c), scale);
    });
  }
}

}  // namespace

// The side type alone chooses between the upper and lower envelope.
void UpperEnvelope(TFloatMap32& map, int32_t direction, double x) { Envelope<TUpper>(map, direction, x); }
void LowerEnvelope(TFloatMap32& map, int32_t direction, double x) { Envelope<TLower>(map, direction, x); }

void UpperEnvelopeWeighted(TFloatMap32& map, const TFloatMap32& weights, double x) {
  WeightedEnvelope<TUpper>(map, weights, x);
}
void LowerEnvelopeWeighted(TFloatMap32& map, const TFloatMap32& weights, double x) {
  WeightedEnvelope<TLower>(map, weights, x);
}

}  // namespace pixtrel

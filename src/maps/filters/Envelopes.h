#pragma once
// Smooth upper and lower envelopes of single maps: every element is raised (lowered) to at least
// (at most) the decayed values of its neighbours, so that peaks spread out with a decay set by X.
// Used by the local-contrast filters to normalise between a low and a high envelope.
#include <cstdint>

#include "maps/FloatMap32.h"
#include "maps/filters/MapLines.h"

namespace pixtrel {

// Two rounds over rows and then columns (as Direction selects; MapLines.h), beta = X / 4 for
// both directions and X / 2 for one, c = 1 / (beta + 1). In each line one running value starts
// at each end and both sweep across together: l := c (v + beta l); the upper envelope raises v
// to l where v < l and else takes l := v (the lower one lowers). X <= 0 leaves the map unchanged.
void UpperEnvelope(TFloatMap32& map, int32_t direction, double x);
void LowerEnvelope(TFloatMap32& map, int32_t direction, double x);

// Eight rounds over rows and then columns with a per-element beta = (X / 16) x Weights(x, y)
// and the step l := (v + beta l) / (beta + 1): small weights (edges) stop the spreading.
// Weights must have the map's size, else ELinearBitmap "Invalid bitmap size".
void UpperEnvelopeWeighted(TFloatMap32& map, const TFloatMap32& weights, double x);
void LowerEnvelopeWeighted(TFloatMap32& map, const TFloatMap32& weights, double x);

}  // namespace pixtrel

#pragma once
// Element-wise steps of the local contrast filter: stretching between a dark and a bright
// envelope, a local gamma, division by a smoothed brightness, widening narrow local ranges,
// blending two colour results, and the row-interpolated levels of the gradient method.
// All maps of one call have the same size (else ELinearBitmap "Invalid bitmap size").
#include <array>

#include "image/LinearBitmap.h"
#include "maps/FloatMap32.h"

namespace pixtrel {

// d = High - Low; Out = (In - Low) / d x 255 where d > 0, else Out = In (flat areas keep their
// value). Out may be In.
void NormalizeToEnvelopes(const TFloatMap32& in, const TFloatMap32& low, const TFloatMap32& high, TFloatMap32& out);

// Bounds of the local gamma, from the two gamma edits (0 ... 100): 0 gives 1, 100 about 0.311
// (low) and 6.07 (high).
struct TGammaLimits {
  double Low = 1;
  double High = 1;
};
TGammaLimits GammaLimitsFromEdits(int lowEdit, int highEdit);

// Stretches In between the envelopes as NormalizeToEnvelopes does, then applies the gamma that
// would take the local brightness c (Illumination stretched the same way) to one half, clamped
// to Limits. At c = 1 the exponent has no finite value; the high limit (its value as c
// approaches 1 from below) is used instead of dividing by zero.
void GammaNormalize(const TFloatMap32& in, const TFloatMap32& low, const TFloatMap32& high,
                    const TFloatMap32& illumination, const TGammaLimits& limits, TFloatMap32& out);

// Out = Contrast / 100 x (MeanBrightness + 0.1) x In / (Illumination + 0.1); the denominator is
// kept at 0.1 or more so that a slightly negative smoothed brightness cannot blow up or flip
// the sign.
void ReduceShadows(const TFloatMap32& in, const TFloatMap32& illumination, float meanBrightness, double contrast,
                   TFloatMap32& out);

// Where d = High - Low < Range: Low := Low + Low (Range - d) / (d - 255), High := Low + Range, so
// no local range is narrower than Range and the dark level moves down in proportion. Range <= 0
// changes nothing.
void EnforceMinimumRange(TFloatMap32& low, TFloatMap32& high, float range);

// Bitmap := Bgr24 of the maps' size; red, green, blue (plane 0, 1, 2) = (1 - s) Luminance[k]
// + s Channels[k], rounded (halves to even) and clamped.
void BlendSaturation(const std::array<const TFloatMap32*, 3>& luminance,
                     const std::array<const TFloatMap32*, 3>& channels, TLinearBitmap& bitmap, double s);

// Black and white levels of a top and a bottom band of Bitmap (BandPercent of the height), run
// linearly over the rows (Strength 100), flattened to their average (0) or steeper and
// saturating (> 100). Low and High take the bitmap's size. A one-row image uses the average.
void AutoGradientLevels(const TLinearBitmap& bitmap, TFloatMap32& low, TFloatMap32& high, double strength,
                        double bandPercent);

}  // namespace pixtrel

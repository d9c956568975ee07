#pragma once
// The colour matcher: shifts an image's colours so that the mean colour of its selection (the
// source colour) becomes the mean colour of a selection in another image (the target colour).
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "image/PixelRect.h"

namespace pixtrel {

enum class TMatchModel : int32_t { Rgb = 0, YCbCr = 1, Hsi = 2 };

// Per channel the rounded mean of the Bgr24 pixels in Rect (clipped to the image); black for an
// empty clip. Other formats raise ELinearBitmap "Unsupported pixel format".
TColor MeanColor(const TLinearBitmap& bitmap, const TPixelRect& rect);

// Target lowered by the difference of the plain greys (2 R + 3 G + B) of target and source
// (rounded up from a half), each channel clamped to 0 ... 255: only hue and saturation remain to
// be matched.
TColor MaintainLight(TColor source, TColor target);

// Result = Original (Bgr24) with Source shifted to Target in the chosen model:
// - RGB: each channel offset by T - S, or with GammaMapping the gamma that maps S to T (the
//   identity where that gamma does not exist);
// - YCbCr (full range): Cb and Cr offset, Y kept (GammaMapping has no effect);
// - HSI: hue turned by T - S (modulo 256), saturation offset, intensity offset or, with
//   GammaMapping, gamma-mapped.
void MatchColors(const TLinearBitmap& original, TLinearBitmap& result, TColor source, TColor target, TMatchModel model,
                 bool gammaMapping);

}  // namespace pixtrel

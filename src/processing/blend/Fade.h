#pragma once
// Fading an operation: blends the image after the last operation (Current) with the image as it
// was before it (Previous), uniformly, through a linear ramp, or around the selection's edge.
// Every function works per byte (each channel of each pixel), rounds halves to even, and
// accepts Previous and Current of the same size and format, Indexed8 or Bgr24 (else
// ELinearBitmap "Invalid bitmap size" / "Unsupported pixel format"). Result is allocated like
// Current and takes Current's palette; it may be Current itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

enum class TFadeMode : int {
  All = 0,
  Darkest = 1,
  Lightest = 2,
  VerticalGradient = 3,
  HorizontalGradient = 4,
  SelectionBoundaries = 5,
};

// With x = Opacity / 100: All gives P(1 - x) + Cx, Darkest min(C, P)x + P(1 - x), Lightest
// max(C, P)x + P(1 - x). Mode must be one of these three (else Exception "Not implemented").
void FadeUniform(const TLinearBitmap& previous, const TLinearBitmap& current, TFadeMode mode, double opacity,
                 TLinearBitmap& result);

// The two ends of a gradient ramp, in image pixels: the ramp is 0 at A and 1 at B.
struct TGradientEnds {
  int32_t ax = 0, ay = 0, bx = 0, by = 0;
};

// The rectangle selection a gradient follows, inclusive; Exists false for none.
struct TFadeSelection {
  bool exists = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Vertical: (0, 0) -> (0, H - 1), or (left, top) -> (right, bottom) of a selection.
// Horizontal: (0, 0) -> (W - 1, 0), or (right, top) -> (left, bottom) of a selection.
TGradientEnds GradientEnds(TFadeMode mode, int32_t width, int32_t height, const TFadeSelection& selection);

// The ramp of a gradient, one value per pixel in 0..1, row by row: the projection of the
// pixel onto A -> B, divided by the length of A -> B (at least 1). Computed once per mode and
// kept by the caller while only the opacity changes.
struct TFadeRamp {
  int32_t width = 0, height = 0;
  std::vector<double> values;
  double At(int32_t x, int32_t y) const { return values[static_cast<size_t>(y) * width + x]; }
};
TFadeRamp MakeFadeRamp(int32_t width, int32_t height, const TGradientEnds& ends);

// Opacity 0 turns Current at A into Previous at B, 50 is the even mix everywhere, 100 turns
// Previous at A into Current at B. Ramp must have the images' size.
void FadeGradient(const TLinearBitmap& previous, const TLinearBitmap& current, const TFadeRamp& ramp, double opacity,
                  TLinearBitmap& result);

// Keeps the operation inside the selection and fades it out over f = round(2 * Opacity) pixels
// towards the outside: the mask (Indexed8, the images' size; copied, never changed) is
// feathered by f and Current is blended into Previous through it with threshold f + 1.
void FadeSelectionBoundaries(const TLinearBitmap& previous, const TLinearBitmap& current,
                             const TLinearBitmap& selectionMask, double opacity, TLinearBitmap& result);

}  // namespace pixtrel

#pragma once
// Mixes an operation's result into the image as it was before, weighted by a selection mask.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Dest (allocated like Before, palette included) gets, per pixel with mask value m, After where
// m >= Threshold and round((1 - c) * Before + c * After) per channel elsewhere, c = m /
// Threshold in single precision, halves to even. Threshold 0 or less gives After everywhere.
// Before and After must have the same format and size, Indexed8 or Bgr24, Mask an Indexed8 of
// that size; else ELinearBitmap "Unsupported pixel format". Dest may be After itself.
void BlendThroughMask(const TLinearBitmap& before, const TLinearBitmap& after, const TLinearBitmap& mask,
                      int32_t threshold, TLinearBitmap& dest);

}  // namespace pixtrel

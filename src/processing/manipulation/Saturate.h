#pragma once
// Colour saturation of a Bgr24 image around each pixel's grey.
namespace pixtrel {

class TLinearBitmap;

// For every pixel with grey c = (2R + 3G + B) / 6, each channel v becomes
// clamp(round(c + factor * (v - c)), 0, 255): factor 0 gives grey, 1 the identity. Works in dest
// (a copy of source first) or, without dest, in source. Other formats than Bgr24 raise
// "Unsupported pixel format".
void Saturate(TLinearBitmap& source, TLinearBitmap* dest, double factor);

}  // namespace pixtrel

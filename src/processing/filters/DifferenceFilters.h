#pragma once
// Edge images from the differences between a pixel and its four direct neighbours, stretched to
// the full range afterwards.
namespace pixtrel {

class TLinearBitmap;

// Interior pixels become round((|p - left| + |p - right| + |p - above| + |p - below|) / 4), per
// channel; the one-pixel border becomes 0; then StretchContrast. Indexed8 and Bgr24 only.
void DifferenceFilter(TLinearBitmap& bitmap);

// Interior pixels become round(sum of the four squared differences / 1020); the border becomes
// 0; then StretchContrast. 8-bit images only: Bgr24 raises "Unsupported bitmap format".
void SquareDifferenceFilter(TLinearBitmap& bitmap);

// With min and max over all pixel bytes, every byte becomes (v - min) * 255 div (max - min) when
// min < max; a flat image is left alone.
void StretchContrast(TLinearBitmap& bitmap);

}  // namespace pixtrel

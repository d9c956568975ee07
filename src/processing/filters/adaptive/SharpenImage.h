#pragma once
// Sharpening by high boost: each plane gains k times its recursive high-pass. A dialog that
// moves only the strength keeps the high-pass of the last edge-detection value.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"

namespace pixtrel {

class TSharpenImage {
public:
  // Image: Indexed8 (one plane) or Bgr24, else ELinearBitmap "Unsupported pixel format". A colour
  // image is sharpened in its red, green and blue planes (SeparatePlanes) or in the brightness
  // of full-range Y, Cb, Cr.
  TSharpenImage(const TLinearBitmap& image, bool separatePlanes);

  // Result := the image with every sharpened plane P replaced by clamp(round(k H + P)), H the
  // high-pass (both directions, summed) with X = e = EdgeDetection / 2 and k = Strength (e + 1)
  // / e^2. With e <= 0 Result is a copy of the image. The first call with an EdgeDetection
  // value takes H band by band as the rows are written, without a map of it; the next call with
  // the same value computes H again and keeps it while EdgeDetection stays the same.
  void Apply(double strength, double edgeDetection, TLinearBitmap& result);

  // Number of times the high-pass planes were computed (for tests of the reuse).
  int32_t HighPassRuns() const { return highPassRuns_; }

private:
  const TLinearBitmap& Plane(size_t index) const { return planes_.empty() ? image_ : planes_[index]; }
  void KeepHighPass(double x);
  // Out := sharpened plane Index (k, X = E), from the kept high-pass or streamed.
  void Boost(size_t index, double e, double k, TLinearBitmap& out) const;

  TLinearBitmap image_;
  bool separatePlanes_;
  std::vector<TLinearBitmap> planes_;  // the RGB or YCbCr planes of a colour image; none for 8 bits
  size_t sharpened_ = 0;               // planes_[0 ... sharpened_ - 1] are sharpened
  std::vector<TFloatMap> highPass_;    // kept high-pass planes, or none
  bool applied_ = false;
  double lastEdge_ = 0;  // EdgeDetection of the last call that sharpened
  int32_t highPassRuns_ = 0;
};

}  // namespace pixtrel

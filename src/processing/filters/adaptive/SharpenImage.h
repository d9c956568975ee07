#pragma once
// Sharpening by high boost: each plane gains k times its recursive high-pass. A dialog that
// moves only the strength keeps the high-pass of the last edge-detection value.
#include <cstdint>
#include <functional>
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"

namespace pixtrel {

class TSharpenImage {
public:
  // Image: Indexed8 (one plane) or Bgr24, else ELinearBitmap "Unsupported pixel format". A colour
  // image is sharpened in its red, green and blue planes (SeparatePlanes) or in the brightness
  // of full-range Y, Cb, Cr.
  // The image is copied: a dialog keeps this object while the document may change.
  TSharpenImage(const TLinearBitmap& image, bool separatePlanes);
  // The same on the caller's image, without the copy (a 24-MP image is 72 MB): for a single
  // Apply, the image unchanged while this object lives.
  struct TBorrowImage {};
  TSharpenImage(const TLinearBitmap& image, bool separatePlanes, TBorrowImage);
  TSharpenImage(const TSharpenImage&) = delete;
  TSharpenImage& operator=(const TSharpenImage&) = delete;

  // Result := the image with every sharpened plane P replaced by clamp(round(k H + P)), H the
  // high-pass (both directions, summed) with X = e = EdgeDetection / 2 and k = Strength (e + 1)
  // / e^2. With e <= 0 Result is a copy of the image. The first call with an EdgeDetection
  // value takes H band by band as the rows are written, without a map of it; the next call with
  // the same value computes H again and keeps it while EdgeDetection stays the same.
  void Apply(double strength, double edgeDetection, TLinearBitmap& result);

  // Number of times the high-pass planes were computed (for tests of the reuse).
  int32_t HighPassRuns() const { return highPassRuns_; }

private:
  // Write(First, Count, H): H holds the high-pass of rows First ... First + Count - 1 of a plane,
  // one row after another. Called from several threads at once for different rows.
  using TBandWriter = std::function<void(int32_t first, int32_t count, const double* h)>;

  // The planes the sharpen works on, from the image (see planes_).
  void TakePlanes();
  const TLinearBitmap& Plane(size_t index) const { return planes_.empty() ? image_ : planes_[index]; }
  void KeepHighPass(double x);
  // Hands Write the high-pass of plane Index (X = E) band by band, kept or streamed.
  void ForEachHighPassBand(size_t index, double e, const TBandWriter& write) const;
  // Out := sharpened plane Index (k, X = E).
  void Boost(size_t index, double e, double k, TLinearBitmap& out) const;
  // Result := the colour image with its brightness sharpened (k, X = E), row by row from the
  // image and its Y plane.
  void BoostBrightness(double e, double k, TLinearBitmap& result) const;

  TLinearBitmap ownCopy_;       // the copied image, or empty
  const TLinearBitmap& image_;  // the copy or the borrowed image
  bool separatePlanes_;
  // The red, green, blue planes of a colour image taken separately, or only the Y plane of its
  // brightness (Cb and Cr are made again from the image as each row is written); none for 8 bits.
  std::vector<TLinearBitmap> planes_;
  size_t sharpened_ = 0;             // planes 0 ... sharpened_ - 1 are sharpened
  std::vector<TFloatMap> highPass_;  // kept high-pass planes, or none
  bool applied_ = false;
  double lastEdge_ = 0;  // EdgeDetection of the last call that sharpened
  int32_t highPassRuns_ = 0;
};

}  // namespace pixtrel

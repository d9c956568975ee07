#pragma once
// The adaptive smooth/sharpen filter: recursive smoothing that stops at edges, plus a high-pass
// weighted by the edge strength. The image is held as float planes (grey, or Y, Cb, Cr without
// rounding); each step is computed again only when the parameters it depends on have changed,
// so a dialog that moves one slider redoes only what that slider affects.
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"

namespace pixtrel {

struct TSmoothSharpenParams {
  double Smooth = 2;         // p1, "Smooth:"
  double Sharpen = 5;        // p2, "Sharpen:"
  double EdgeDetection = 1;  // p3, "Edge detection:"
};

class TAdaptiveSmoothSharpen {
public:
  // Image: Indexed8 or Bgr24, else ELinearBitmap "Unsupported pixel format".
  explicit TAdaptiveSmoothSharpen(const TLinearBitmap& image);

  // Result := the filtered image (Bgr24, or Indexed8 with the image's palette).
  void Apply(const TSmoothSharpenParams& params, TLinearBitmap& result);
  // Result := grey image of round(max(Ex, Ey) x 255) for the given edge detection.
  void ShowEdges(double edgeDetection, TLinearBitmap& result);

  // How often each step ran (for tests of the reuse).
  int32_t EdgeRuns() const { return edgeRuns_; }
  int32_t HighPassRuns() const { return highPassRuns_; }
  int32_t SmoothRuns() const { return smoothRuns_; }

private:
  void UpdateEdges(double edgeDetection);
  void UpdateHighPass(double edgeDetection);
  void UpdateSmoothed(double smooth);

  TLinearBitmap image_;
  std::vector<TFloatMap> planes_, smoothed_;
  TFloatMap edgesX_, edgesY_, highPassX_, highPassY_;
  bool haveEdges_ = false, highPassDue_ = true, smoothDue_ = true;
  double edgeDetection_ = 0, smooth_ = 0;
  int32_t edgeRuns_ = 0, highPassRuns_ = 0, smoothRuns_ = 0;
};

}  // namespace pixtrel

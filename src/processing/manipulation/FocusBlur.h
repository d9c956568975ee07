#pragma once
// Depth-dependent blur: every pixel gets a blur amount (0 sharp ... 255 full) that grows with its
// row's distance from a focus row, and only pixels with an amount feed their blurred neighbours,
// so sharp foreground never bleeds into the blurred background.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel {

class TRowProgress;

class TFocusBlurFilter {
public:
  // Builds the kernels of all 255 amounts for filter size S: amount a (t = a / 255) has
  // round(t * S) taps, tap i = round(256 * exp(-(i / (t² * S / 2))²)). Nothing happens when S is
  // unchanged.
  void SetSize(float size);
  // The sharp row and the number of rows over which the amount rises to 255; 0 rows blurs every
  // pixel fully. A change invalidates the blur map.
  void SetFocusRow(float row);
  void SetDepthRows(float rows);
  // An 8-bit map of the image's size that caps the amounts (the selection: 0 keeps a pixel sharp),
  // or nullptr. The filter keeps a pointer; a change invalidates the blur map.
  void SetMask(const TLinearBitmap* mask);
  // The image to blur and the bitmap that receives the result (may be the source). Not owned.
  void SetSource(const TLinearBitmap* source);
  void SetDest(TLinearBitmap* dest);

  // The blur amounts of the source's pixels, rebuilt when invalid: the mask (or 255 everywhere),
  // and with a positive depth each pixel capped at round(|y - focus| / depth * 255). Safe to call
  // from another thread while Execute runs.
  TLinearBitmap GetBlurMap();

  // Blurs Source into Dest: Indexed8 directly (Dest takes the palette), Bgr24 per colour plane.
  void Execute();

  // Blurs one 8-bit plane by the blur map: a horizontal pass into a copy, then a vertical pass.
  // Each pass takes, for a pixel of amount b, the average of the neighbours along the pass
  // weighted by kernel tap of the distance times the neighbour's own amount; a pixel whose
  // weights sum to 0 keeps its value.
  void FilterPlane(const TLinearBitmap& source, TLinearBitmap& dest);

private:
  void BuildBlurMapLocked();
  // FilterPlane, counting the rows of both passes (height + width) in Progress.
  void FilterPlaneCounted(const TLinearBitmap& source, TLinearBitmap& dest, TRowProgress& progress);
  // The blur along the rows of In (amounts from BlurMap) into Out, which starts as a copy of In.
  void BlurRows(const TLinearBitmap& in, TLinearBitmap& out, const TLinearBitmap& blurMap,
                TRowProgress& progress) const;

  std::mutex lock_;
  TLinearBitmap blurMap_;
  bool blurMapValid_ = false;
  float size_ = -1;
  float focusRow_ = 0;
  float depthRows_ = 0;
  // Per amount the kernel over offsets -(n - 1) ... n - 1; entry 0 (sharp) stays empty.
  std::array<std::vector<int32_t>, 256> kernels_;
  const TLinearBitmap* mask_ = nullptr;
  const TLinearBitmap* source_ = nullptr;
  TLinearBitmap* dest_ = nullptr;
};

}  // namespace pixtrel

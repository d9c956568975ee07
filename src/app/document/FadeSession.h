#pragma once
// The Fade command on a document: blends the result of the last operation with the image as it
// was before it. The session records its own undo step "Fade" before it touches the previous
// snapshot, and holds that snapshot pinned, so neither the recording nor a later swap can free
// what the fade reads.
#include <cstdint>
#include <memory>
#include <optional>

#include "image/LinearBitmap.h"
#include "processing/blend/Fade.h"

namespace pixtrel {

class TImageDocument;
class TUndoItem;

class TFadeSession {
public:
  // Exception "Can't undo" without a step to fade to; ELinearBitmap "Invalid bitmap size"
  // when the step's size differs from the image (nothing is recorded then). A palette-colour
  // image, or one whose format differs from the step's, is converted to Bgr24 for the fade.
  explicit TFadeSession(TImageDocument& document);
  ~TFadeSession();
  TFadeSession(const TFadeSession&) = delete;
  TFadeSession& operator=(const TFadeSession&) = delete;

  const TLinearBitmap& Previous() const;
  const TLinearBitmap& Current() const;
  // The faded image for Mode and Opacity (0..100). Gradients follow the document's selection
  // rectangle; "Selection boundaries" its selection mask. The ramp is kept between calls.
  void Compute(TFadeMode mode, double opacity, TLinearBitmap& target);
  // The same from a copy of the current image (a preview dialog shows its results in the
  // document's image, so it keeps the current image aside).
  void Compute(TFadeMode mode, double opacity, const TLinearBitmap& current, TLinearBitmap& target);
  // The result becomes the document's image: one change more.
  void Accept(TLinearBitmap result);
  // The document's image already holds the result (a preview dialog put it there): one change
  // more.
  void AcceptShown();
  // Gives back the image as it was (before any conversion) and drops the "Fade" step.
  void Cancel();

private:
  TImageDocument& document_;
  std::shared_ptr<TUndoItem> previousStep_;
  std::unique_ptr<TLinearBitmap> previousConverted_;
  std::unique_ptr<TLinearBitmap> keptCurrent_;
  uint8_t keptKind_ = 0;
  bool recorded_ = false;
  std::optional<TFadeMode> rampMode_;
  TFadeRamp ramp_;
};

}  // namespace pixtrel

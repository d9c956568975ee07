/*
 * Runs the Fade command between the document's last undo snapshot and its current image. The
 * constructor pins that undo step, records a "Fade" step, and converts both images to Bgr24 when
 * needed, keeping the unconverted current image and kind for Cancel. Compute blends Previous with
 * a current image into a target, caching the gradient ramp per mode. Accept or AcceptShown then
 * end with the document marked changed, while Cancel restores the kept image and drops the
 * recorded step.
 */
#include "app/document/FadeSession.h"

#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "app/operations/handlers/ImageKind.h"
#include "base/Exceptions.h"

namespace pixtrel {

TFadeSession::TFadeSession(TImageDocument& document) : document_(document) {
  TUndoList& list = document.UndoList();
  previousStep_ = list.LastUndo();  // pinned before the recording below can drop or swap it
  // Checked before recording, so a missing step leaves the undo list untouched.
  if (previousStep_ == nullptr) throw Exception("Can't undo");
  TLinearBitmap& current = document.Image();
  // The blend reads both images pixel for pixel, so the sizes must match; this raises before
  // anything is recorded.
  if (previousStep_->Image().Width() != current.Width() || previousStep_->Image().Height() != current.Height())
    RaiseInvalidBitmapSize();
  recorded_ = RecordUndoStep(document, "Fade", false);
  // From here on the "Fade" step exists, so any failure passes through Cancel to drop it and undo
  // a conversion.
  try {
    previousStep_->MapWhole();  // rows are read from several threads: one flat buffer
    keptKind_ = document.Kind();
    // The snapshot is copied and the copy converted, so the undo step keeps its own format.
    if (keptKind_ == kKindPaletteImage || current.PixelFormat() != previousStep_->Image().PixelFormat()) {
      previousConverted_ = std::make_unique<TLinearBitmap>(previousStep_->Image());
      previousConverted_->ConvertTo(TPixelFormat::Bgr24);
      keptCurrent_ = std::make_unique<TLinearBitmap>(current);
      current.ConvertTo(TPixelFormat::Bgr24);
      // keptKind_ was taken before this, so Cancel can restore the original kind.
      document.SetKind(kKindColorImage);
    }
  } catch (...) {
    Cancel();
    throw;
  }
}

TFadeSession::~TFadeSession() = default;

const TLinearBitmap& TFadeSession::Previous() const {
  if (previousConverted_) return *previousConverted_;
  return previousStep_->Image();
}

const TLinearBitmap& TFadeSession::Current() const { return document_.Image(); }

void TFadeSession::Compute(TFadeMode mode, double opacity, TLinearBitmap& target) {
  Compute(mode, opacity, Current(), target);
}

void TFadeSession::Compute(TFadeMode mode, double opacity, const TLinearBitmap& current, TLinearBitmap& target) {
  switch (mode) {
    case TFadeMode::VerticalGradient:
    case TFadeMode::HorizontalGradient: {
      // The ramp is rebuilt only when the gradient mode changes; a selection change between calls
      // with the same mode keeps the old ramp.
      if (rampMode_ != mode) {
        const TSelectionRect& rect = document_.Selection();
        const TFadeSelection selection{rect.Exists(), rect.left, rect.top, rect.right, rect.bottom};
        ramp_ = MakeFadeRamp(current.Width(), current.Height(),
                             GradientEnds(mode, current.Width(), current.Height(), selection));
        rampMode_ = mode;
      }
      FadeGradient(Previous(), current, ramp_, opacity, target);
      break;
    }
    case TFadeMode::SelectionBoundaries:
      FadeSelectionBoundaries(Previous(), current, document_.GetSelectionMask(), opacity, target);
      break;
    default: FadeUniform(Previous(), current, mode, opacity, target);
  }
}

void TFadeSession::Accept(TLinearBitmap result) {
  document_.Image().MoveFrom(result);
  AcceptShown();
}

void TFadeSession::AcceptShown() {
  // The kind is derived from the resulting image, not restored from keptKind_.
  document_.SetKind(ImageKindOf(document_.Image()));
  document_.MarkChanged();
}

void TFadeSession::Cancel() {
  // A copy is kept only after a conversion; resetting it means a second Cancel restores nothing.
  if (keptCurrent_) {
    document_.Image().MoveFrom(*keptCurrent_);
    document_.SetKind(keptKind_);
    keptCurrent_.reset();
  }
  // recorded_ is cleared so the step is dropped at most once.
  if (recorded_) document_.UndoList().DropLast();
  recorded_ = false;
}

}  // namespace pixtrel

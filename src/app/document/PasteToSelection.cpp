/*
 * Pastes a clipboard image into the document's selection rectangle. A mask selection of at least 2
 * x 2 pixels is first turned into its bounding rectangle. With no rectangle, the first paste only
 * places one the size of the pasted image. Otherwise the paste is converted to the image's format,
 * resized to the rectangle, and either placed directly or blended through a mask. That mask comes
 * from the clipboard mask or is a full one, narrowed by the old mask selection, and after
 * thresholding it becomes the new selection.
 */
#include "app/document/PasteToSelection.h"

#include <algorithm>
#include <optional>

#include "app/document/ImageClipboard.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoCommands.h"
#include "image/PaletteMapping.h"
#include "processing/color/CombineTwo.h"
#include "processing/manipulation/Threshold.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/selection/BlendThroughMask.h"

namespace pixtrel {

namespace {

// The mask selection taken out of the document, its bounds becoming the rectangle, when it is
// at least 2 x 2 pixels large.
std::optional<TLinearBitmap> TakeMaskSelection(TImageDocument& document) {
  if (!document.HasMaskSelection()) return std::nullopt;
  const TSelectionRect bounds = MaskBounds(document.GetSelectionMask());
  // Bounds are inclusive, so a difference below 1 means a single column or row: left 5, right 5 is
  // refused, 5 to 6 is kept.
  if (!bounds.Exists() || bounds.right - bounds.left < 1 || bounds.bottom - bounds.top < 1) return std::nullopt;
  // The mask is copied before SetSelection changes the selection.
  TLinearBitmap mask = document.GetSelectionMask();
  document.SetSelection(bounds);
  return mask;
}

// A rectangle of the pasted size at the view's top-left, moved left and up so it fits where it
// can, clipped to the image.
TSelectionRect RectangleFor(const TLinearBitmap& image, const TLinearBitmap& pasted, TViewPoint topLeft) {
  // Image 100 wide, paste 30 wide, view at x 90: min(90, 70) gives left 70. A paste 150 wide gives
  // max(0, -50) = 0, and its right side is clipped to 99.
  const int32_t left = std::max(0, std::min(topLeft.x, image.Width() - pasted.Width()));
  const int32_t top = std::max(0, std::min(topLeft.y, image.Height() - pasted.Height()));
  return {left, top, std::min(image.Width(), left + pasted.Width()) - 1,
          std::min(image.Height(), top + pasted.Height()) - 1};
}

void UseGrayRamp(TLinearBitmap& bitmap) { std::copy(kGrayPalette.begin(), kGrayPalette.end(), bitmap.Palette()); }

TLinearBitmap FullMask(const TLinearBitmap& like) {
  TLinearBitmap mask(like.Width(), like.Height(), TPixelFormat::Indexed8);
  mask.Fill(255);
  return mask;
}

}  // namespace

TPasteResult PasteToSelection(TImageDocument& document, TClipboardCopy pasted, TViewPoint viewTopLeft, double gamma) {
  TLinearBitmap& p = pasted.image;
  if (!p.HasImage()) RaiseUnsupportedClipboardFormat();
  std::optional<TLinearBitmap> selectionMask = TakeMaskSelection(document);
  TLinearBitmap& image = document.Image();
  if (!document.HasRectangleSelection()) {
    document.SetSelection(RectangleFor(image, p, viewTopLeft));
    return TPasteResult::RectangleMade;
  }
  const TSelectionRect rect = document.Selection();
  const int32_t width = rect.right - rect.left + 1;
  const int32_t height = rect.bottom - rect.top + 1;
  const TLinearBitmap pastedSize = FullMask(p);  // the pasted image's size, before the resize
  if (image.PixelFormat() == TPixelFormat::Bgr24) p.ConvertTo(TPixelFormat::Bgr24);
  ResizeBitmapInPlace(p, width, height, gamma);
  if (image.PixelFormat() == TPixelFormat::Indexed8) MapToPalette(p, image.Palette());
  RecordUndoStep(document, "Paste to selection", false);
  document.MarkChanged();

  // With neither the clipboard mask nor a mask selection, the resized paste is simply placed.
  if (!pasted.mask.HasImage() && !selectionMask) {
    image.PlaceImage(p, rect.left, rect.top);
    return TPasteResult::Pasted;
  }
  TLinearBitmap a = pasted.mask.HasImage() ? std::move(pasted.mask) : pastedSize;
  UseGrayRamp(a);
  // The mask is resized with gamma 1, so its levels are interpolated without the image's gamma.
  ResizeBitmapInPlace(a, width, height, 1);
  // Mask and paste grow to the image's size at the rectangle's offset, filled with 0, so they line
  // up pixel for pixel and nothing outside the rectangle is pasted.
  a.ResizeCanvas(image.Width(), image.Height(), rect.left, rect.top, 0);
  p.ResizeCanvas(image.Width(), image.Height(), rect.left, rect.top, 0);
  // The minimum keeps only what lies inside both the pasted mask and the old mask selection.
  if (selectionMask) CombineTwo(*selectionMask, a, a, CombineMin, 0);
  BlendThroughMask(image, p, a, document.Kind() == 2 ? 1 : 255, p);
  // The blend was written into p, which now replaces the image.
  image.MoveFrom(p);
  if (selectionMask) {
    // The blend mask, cut at level 128, becomes the new mask selection.
    Threshold(a, 128, nullptr);
    document.GetSelectionMask() = std::move(a);
    document.SelectMask();
  }
  return TPasteResult::Pasted;
}

}  // namespace pixtrel

#include "app/document/ClipboardCopy.h"

#include <algorithm>

#include "app/document/SelectionMaskCommands.h"

namespace pixtrel {

TLinearBitmap CropBitmap(const TLinearBitmap& source, const TSelectionRect& rect) {
  TLinearBitmap result(rect.right - rect.left + 1, rect.bottom - rect.top + 1, source.PixelFormat());
  // Placing the source at the negated top-left moves the rectangle's corner to (0,0): rect 10..19
  // x 5..9 gives a 10 x 5 bitmap starting at source pixel (10,5).
  result.PlaceImage(source, -rect.left, -rect.top);
  // The palette is copied only when both bitmaps have one.
  if (source.Palette() != nullptr && result.Palette() != nullptr)
    std::copy_n(source.Palette(), kPaletteEntryCount, result.Palette());
  return result;
}

TClipboardCopy MakeClipboardCopy(TImageDocument& document) {
  TClipboardCopy copy;
  const TLinearBitmap& image = document.Image();
  if (!image.HasImage()) return copy;
  if (document.HasRectangleSelection()) {
    copy.image = CropBitmap(image, document.Selection());
  } else if (document.HasMaskSelection()) {
    const TLinearBitmap& mask = document.GetSelectionMask();
    const TSelectionRect box = MaskBounds(mask);
    // A negative left from MaskBounds is taken as an empty mask: the selection is dropped and the
    // copy returned with no image.
    if (box.left < 0) {
      document.RemoveSelection();
      return copy;
    }
    copy.image = CropBitmap(image, box);
    copy.mask = CropBitmap(mask, box);
  } else {
    copy.image = CropBitmap(image, TSelectionRect{0, 0, image.Width() - 1, image.Height() - 1});
  }
  return copy;
}

}  // namespace pixtrel

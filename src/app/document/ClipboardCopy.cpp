#include "app/document/ClipboardCopy.h"

#include <algorithm>

namespace pixtrel {

namespace {

// The smallest rectangle holding every non-zero byte of the mask; Left -1 when there is none.
TSelectionRect MaskBounds(const TLinearBitmap& mask) {
  TSelectionRect box{-1, -1, -1, -1};
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.Row(y);
    int32_t left = 0;
    while (left < mask.Width() && row[left] == 0) ++left;
    if (left == mask.Width()) continue;
    int32_t right = mask.Width() - 1;
    while (row[right] == 0) --right;
    if (box.left < 0) {
      box = TSelectionRect{left, y, right, y};
    } else {
      box.left = std::min(box.left, left);
      box.right = std::max(box.right, right);
      box.bottom = y;
    }
  }
  return box;
}

}  // namespace

TLinearBitmap CropBitmap(const TLinearBitmap& source, const TSelectionRect& rect) {
  TLinearBitmap result(rect.right - rect.left + 1, rect.bottom - rect.top + 1, source.PixelFormat());
  result.PlaceImage(source, -rect.left, -rect.top);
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

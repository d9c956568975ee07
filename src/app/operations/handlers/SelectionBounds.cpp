/*
 * Reduces a document's selection mask to the inclusive bounding rectangle of its non-zero pixels,
 * scanning each row from both ends.
 */
#include "app/operations/handlers/SelectionBounds.h"

#include <algorithm>

namespace pixtrel {

std::optional<TSelectionRect> SelectionBounds(TOperationDocument& document) {
  if (!document.HasSelection()) return std::nullopt;
  const TLinearBitmap mask = document.SelectionMask();
  // Starts inverted (left at the width, right at -1) so that the first selected row sets every
  // side; right still at -1 means no pixel was found. For example, a 4 x 3 mask with only columns
  // 1..2 of row 1 set gives left 1, top 1, right 2, bottom 1.
  TSelectionRect bounds{mask.Width(), mask.Height(), -1, -1};
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.Row(y);
    const uint8_t* first = std::find_if(row, row + mask.Width(), [](uint8_t v) { return v != 0; });
    if (first == row + mask.Width()) continue;
    const uint8_t* last = std::find_if(std::make_reverse_iterator(row + mask.Width()), std::make_reverse_iterator(row),
                                       [](uint8_t v) { return v != 0; })
                              .base() -
                          1;
    bounds.left = std::min(bounds.left, static_cast<int32_t>(first - row));
    bounds.right = std::max(bounds.right, static_cast<int32_t>(last - row));
    bounds.top = std::min(bounds.top, y);
    bounds.bottom = y;
  }
  if (bounds.right < 0) return std::nullopt;
  return bounds;
}

std::optional<TPixelRect> SelectionPixelRect(TOperationDocument& document) {
  const std::optional<TSelectionRect> bounds = SelectionBounds(document);
  if (!bounds) return std::nullopt;
  return TPixelRect{bounds->left, bounds->top, bounds->right, bounds->bottom};
}

}  // namespace pixtrel

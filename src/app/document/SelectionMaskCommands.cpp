/*
 * Works on a document's selection mask: finding its bounds, inverting it, filling the image
 * through it, building it from a grey image, and eroding or dilating it. The clearing commands
 * record an image undo step before they change pixels; shrink and grow record a mask-only step.
 * Invert and select-from-image record no step and end with SelectMask, which makes the mask the
 * selection.
 */
#include "app/document/SelectionMaskCommands.h"

#include <algorithm>

#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "base/Exceptions.h"
#include "processing/morphology/BinaryMorphology.h"

namespace pixtrel {

namespace {

// The colour as the bytes of one pixel of Image: three for Bgr24, a palette index for Indexed8.
int32_t ColorBytes(const TLinearBitmap& image, TColor color, uint8_t bytes[3]) {
  if (image.PixelFormat() == TPixelFormat::Indexed8) {
    // Indexed8 takes the nearest palette index, so the colour may only be approximated.
    bytes[0] = NearestPaletteIndex(color, image.Palette());
    return 1;
  }
  // Bgr24 pixels store blue, green, red in that order.
  bytes[0] = BlueOf(color);
  bytes[1] = GreenOf(color);
  bytes[2] = RedOf(color);
  return 3;
}

// The 3 x 3 square the mask commands erode and dilate with.
TLinearBitmap SquareElement() {
  TLinearBitmap element(3, 3, TPixelFormat::Indexed8);
  // Every element byte is 255, so all eight neighbours count.
  for (int32_t y = 0; y < 3; ++y) std::fill_n(element.Row(y), 3, uint8_t{255});
  return element;
}

bool HasFullySelectedPixel(const TLinearBitmap& mask) {
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.Row(y);
    // Only the value 255 counts: a mask holding only partial values counts as having no fully
    // selected pixel.
    if (std::find(row, row + mask.Width(), uint8_t{255}) != row + mask.Width()) return true;
  }
  return false;
}

}  // namespace

TSelectionRect MaskBounds(const TLinearBitmap& mask) {
  // Starts inside out (left = width, right = -1), so the first non-zero row sets every side.
  TSelectionRect bounds{mask.Width(), mask.Height(), -1, -1};
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.Row(y);
    const uint8_t* end = row + mask.Width();
    const uint8_t* first = std::find_if(row, end, [](uint8_t m) { return m != 0; });
    if (first == end) continue;
    int32_t last = mask.Width() - 1;
    while (row[last] == 0) --last;  // stops at First at the latest
    bounds.left = std::min<int32_t>(bounds.left, static_cast<int32_t>(first - row));
    bounds.right = std::max(bounds.right, last);
    bounds.top = std::min(bounds.top, y);
    // Rows are scanned downwards, so the last non-zero row found is the bottom.
    bounds.bottom = y;
  }
  // An all-zero mask yields the no-selection rectangle.
  if (bounds.right < 0) return TSelectionRect{kNoSelection, 0, -1, -1};
  return bounds;
}

void InvertSelection(TImageDocument& document) {
  if (!document.HasSelection()) return;
  TLinearBitmap& mask = document.GetSelectionMask();
  for (int32_t y = 0; y < mask.Height(); ++y) {
    uint8_t* row = mask.Row(y);
    // 0 and 255 swap; 200 becomes 55.
    for (int32_t x = 0; x < mask.Width(); ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
  document.SelectMask();
}

namespace {

// The selected pixels (Outside: the unselected ones) take Color, mixed bit by bit through the
// mask so that partly selected pixels get a part of it.
void ClearThroughMask(TImageDocument& document, TColor color, bool outside, std::string_view stepName) {
  if (!document.HasSelection()) return;
  RecordUndoStep(document, stepName, false);
  document.MarkChanged();
  TLinearBitmap& image = document.Image();
  const TLinearBitmap& mask = document.GetSelectionMask();
  // XOR with 255 turns the mask around, so the unselected pixels take the colour.
  const uint8_t flip = outside ? 255 : 0;
  uint8_t bytes[3];
  const int32_t channels = ColorBytes(image, color, bytes);
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint8_t* pixel = image.Row(y);
    const uint8_t* m = mask.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, pixel += image.PixelSize()) {
      // Bit mixing: mask 255 takes the colour, 0 keeps the pixel, and 0x0F with colour 0xAA over
      // pixel 0x55 gives 0x0A | 0x50 = 0x5A.
      const auto take = static_cast<uint8_t>(m[x] ^ flip);
      for (int32_t k = 0; k < channels; ++k) pixel[k] = static_cast<uint8_t>((bytes[k] & take) | (pixel[k] & ~take));
    }
  }
}

}  // namespace

void ClearSelection(TImageDocument& document, TColor color) {
  ClearThroughMask(document, color, false, "Clear selection");
}

void ClearOutsideSelection(TImageDocument& document, TColor color) {
  ClearThroughMask(document, color, true, "Clear outside selection");
}

void SelectFromImage(TImageDocument& document, const TLinearBitmap& source) {
  const TLinearBitmap& image = document.Image();
  // Checked before the mask is touched, so a refusal leaves the selection as it was.
  if (source.PixelFormat() != TPixelFormat::Indexed8 || source.Width() != image.Width() ||
      source.Height() != image.Height())
    throw Exception("Not a black-and-white image");
  TLinearBitmap& mask = document.GetSelectionMask();
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* level = source.Row(y);
    uint8_t* m = mask.Row(y);
    // Levels of 128 and above select fully and all others deselect, so partial values are lost.
    for (int32_t x = 0; x < mask.Width(); ++x) m[x] = level[x] > 127 ? 255 : 0;
  }
  document.SelectMask();
}

void AutoShrinkMask(TImageDocument& document) {
  if (!document.HasMaskSelection()) return;
  // A mask-only step: undoing it restores the mask and leaves the image alone.
  RecordUndoStep(document, "Auto shrink selection", true);
  TLinearBitmap& mask = document.GetSelectionMask();
  BinaryErode(mask, SquareElement(), 255, nullptr);
  // Erosion can wipe out a thin selection; it is then removed rather than left as a mask with
  // nothing fully selected.
  if (!HasFullySelectedPixel(mask)) document.RemoveSelection();
}

void AutoGrowMask(TImageDocument& document) {
  if (!document.HasMaskSelection()) return;
  RecordUndoStep(document, "Auto grow selection", true);
  BinaryDilate(document.GetSelectionMask(), SquareElement(), 255, nullptr);
}

}  // namespace pixtrel

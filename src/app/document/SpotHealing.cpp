#include "app/document/SpotHealing.h"

#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "image/LinearBitmap.h"
#include "image/PaletteMapping.h"

namespace pixtrel {

namespace {

// Windows of 5 x 5 pixels: large enough to find where a texture continues, small enough for the
// area around a small spot (and a small image) to hold whole blocks of them to search.
constexpr int32_t kHealingTexelSize = 5;

// The best match of each pixel's known surroundings in the image itself fills it: the texture
// goes on through the spot instead of being smeared over it.
void FillInColor(TLinearBitmap& image, const TLinearBitmap& hole, const TTextureProgressCallback& progress) {
  TextureSynthesisOverMask(
      image, hole, {.Method = TTextureMethod::SourceMatch, .TexelSize = kHealingTexelSize, .Progress = progress});
}

// An Indexed8 image is healed in its colours, and the healed pixels take the palette entries of
// the colours they copied; the other pixels keep their indices.
void FillIndexed(TLinearBitmap& image, const TLinearBitmap& hole, const TTextureProgressCallback& progress) {
  TLinearBitmap color = image;
  color.ConvertTo(TPixelFormat::Bgr24);
  FillInColor(color, hole, progress);
  MapToPalette(color, image.Palette());
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* healed = color.Row(y);
    const uint8_t* inHole = hole.Row(y);
    uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x)
      if (inHole[x] != 0) row[x] = healed[x];
  }
}

void FillHole(TLinearBitmap& image, const TLinearBitmap& hole, const TTextureProgressCallback& progress) {
  if (image.PixelFormat() == TPixelFormat::Indexed8)
    FillIndexed(image, hole, progress);
  else
    FillInColor(image, hole, progress);
}

}  // namespace

bool HealMaskSelection(TImageDocument& document, const THealingRun& run) {
  if (!document.HasMaskSelection()) return false;
  TLinearBitmap healed = document.Image();
  const TLinearBitmap& hole = document.GetSelectionMask();
  const auto fill = [&] { FillHole(healed, hole, run.Progress); };
  try {
    if (run.RunFill)
      run.RunFill(fill);
    else
      fill();
  } catch (...) {
    // The stroke's mask has done its work, healed or not.
    document.RemoveSelection();
    throw;
  }
  document.RemoveSelection();
  RecordUndoStep(document, "Spot healing", false);
  document.MarkChanged();
  document.Image().MoveFrom(healed);
  return true;
}

}  // namespace pixtrel

/*
 * Palette commands: editing overwrites an 8-bit image's palette entries and keeps every index,
 * while importing remaps the pixels by nearest colour to a loaded palette. Both recompute the kind
 * afterwards, since the new colours decide it.
 */
#include "app/operations/handlers/PaletteHandlers.h"

#include <algorithm>

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "formats/palette/JascPalette.h"
#include "processing/reduction/ConvertTo256.h"

namespace pixtrel {

void EditPaletteHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  if (image.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  const std::string& text = context.Values().Text("palette");
  if (text.empty()) {
    context.Discard();
    return;
  }
  const TPalette palette = ParseJascPalette(text);
  // Equal entries mean nothing would change, so the undo step is dropped, as it is for an empty
  // text.
  if (std::equal(palette.begin(), palette.end(), image.Palette())) {
    context.Discard();
    return;
  }
  std::copy(palette.begin(), palette.end(), image.Palette());
  context.SetKind(ImageKindOf(image));
}

void ImportPaletteHandler(TOperationContext& context) {
  const TPalette palette = LoadPalette(context.Values().Text("palette-file"));
  ConvertTo256(context.Image(), TReductionMethod::Nearest, palette.data());
  context.SetKind(ImageKindOf(context.Image()));
}

}  // namespace pixtrel

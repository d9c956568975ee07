#pragma once
// Handlers of the palette commands. Each runs one catalogue row's operation on a
// TOperationContext; the GUI dispatcher and pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Edit palette...": the 8-bit image takes the palette given as JASC palette text (what the
// editor confirmed); the pixels keep their indices. An empty text or the image's own palette
// changes nothing.
void EditPaletteHandler(TOperationContext& context);
// "Import palette...": the image is mapped by nearest colour to the palette of the JASC file
// named by "palette-file" and becomes 8-bit with that palette.
void ImportPaletteHandler(TOperationContext& context);

}  // namespace pixtrel

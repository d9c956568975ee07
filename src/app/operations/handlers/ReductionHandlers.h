#pragma once
// Handlers of the grey conversion and colour reduction commands.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Convert to grayscale": palette and colour images become 8-bit grey at the gamma setting.
void ConvertToGrayscaleHandler(TOperationContext& context);
// "Convert to 256 colors...": the method index of the conversion dialog (0 nearest colour,
// 1 Burkes, 2 Floyd-Steinberg, 3 to 5 IGS high, medium, low dithering) and whether the first
// three keep the system colours in the palette. Images that already have at most 256 colours
// are mapped exactly, whatever the method.
void ConvertTo256ColorsHandler(TOperationContext& context);
// "Optimize palette": the palette of the colours in use, in order of first appearance.
void OptimizePaletteHandler(TOperationContext& context);
// "Specify maximum number of colors...": the image keeps its format with at most that many.
void SpecifyMaximumNumberOfColorsHandler(TOperationContext& context);
// "IGS quantize...": every channel to the given number of levels.
void IGSQuantizeHandler(TOperationContext& context);
// "Color matching...": the whole image shifted so that the source colour (the mean of the
// selection unless given) becomes the target colour, in the chosen model; with "Maintain
// light" the target is first brought to the source's brightness.
void ColorMatchingHandler(TOperationContext& context);
void RandomRasterHandler(TOperationContext& context);
void PatternRasterHandler(TOperationContext& context);
void Pattern2x2Handler(TOperationContext& context);

}  // namespace pixtrel

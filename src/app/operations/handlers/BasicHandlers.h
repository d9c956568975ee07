#pragma once
// Handlers of the basic image commands: inversion and the changes of kind.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Invert": the palette of a palette-colour image, the pixels of the others, through
// the inversion lookup with the parameter "gamma".
void InvertHandler(TOperationContext& context);
// "Convert to 24 bit": 8-bit images become Bgr24; kind 3.
void ConvertTo24BitHandler(TOperationContext& context);
// "Treat as grayscale": the palette indices become grey levels; kind 1.
void TreatAsGrayscaleHandler(TOperationContext& context);

}  // namespace pixtrel

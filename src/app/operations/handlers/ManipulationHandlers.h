#pragma once
// Handlers of the simple manipulations: threshold, de-interlace, saturation and noise.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Apply threshold...": bytes above "threshold-value" become 255, the others 0.
void ApplyThresholdHandler(TOperationContext& context);
// "De-interlace...": rebuilds the odd rows (or the even ones with "even" = 1).
void DeInterlaceHandler(TOperationContext& context);
// "Saturation...": scales each colour's distance from its grey by "saturation".
void SaturationHandler(TOperationContext& context);
// "White noise..." and "Salt && pepper noise...": noise of "noise-strength"; each run draws its
// seed from the program's generator, so repeated runs differ while a fresh process repeats itself.
void WhiteNoiseHandler(TOperationContext& context);
void SaltAndPepperNoiseHandler(TOperationContext& context);

}  // namespace pixtrel

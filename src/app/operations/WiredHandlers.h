#pragma once
// Handlers of the operations whose algorithms have landed. Each runs one catalogue row's
// operation on a TOperationContext; the GUI dispatcher and pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Инвертировать": the palette of a palette-colour image, the pixels of the others, through
// the inversion lookup with the parameter "gamma".
void InvertHandler(TOperationContext& context);
// "Convert to 24 bit": 8-bit images become Bgr24; kind 3.
void ConvertTo24BitHandler(TOperationContext& context);
// "Treat as grayscale": the palette indices become grey levels; kind 1.
void TreatAsGrayscaleHandler(TOperationContext& context);

// "Erosion", "Dilation", "Open", "Close": grey or colour image with the 3 x 3 cross, origin
// at its centre.
void ErosionHandler(TOperationContext& context);
void DilationHandler(TOperationContext& context);
void OpenHandler(TOperationContext& context);
void CloseHandler(TOperationContext& context);
// "Skeletonize": a colour image becomes grey first (kind 1), then its skeleton with the cross.
void SkeletonizeHandler(TOperationContext& context);

// "Median filter...": the median of the window "size" x "size", clipped at the borders.
void MedianFilterHandler(TOperationContext& context);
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

// "Flip", "Mirror", "Rotate left", "Rotate right", "Rotate 180°": exact turns of any image.
void FlipHandler(TOperationContext& context);
void MirrorHandler(TOperationContext& context);
void RotateLeftHandler(TOperationContext& context);
void RotateRightHandler(TOperationContext& context);
void Rotate180Handler(TOperationContext& context);
// "Rotate...": by "angle" degrees counter-clockwise onto "background" (-1: the dominant colour)
// with "gamma".
void RotateHandler(TOperationContext& context);
// "Resize canvas": the image at anchor "position" on a "width" x "height" canvas of
// "background" (no resampling).
void ResizeCanvasHandler(TOperationContext& context);

}  // namespace pixtrel

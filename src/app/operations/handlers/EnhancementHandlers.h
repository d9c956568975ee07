#pragma once
// Handlers of the enhancement filters and retouching commands: local histogram equalisation,
// statistical enhancement, the difference edge filters, the block-edge and Lapp filters, the out
// of focus blur, region fill and red-eye removal. The GUI dispatcher and pixtrel-cli call the same
// functions.

namespace pixtrel {

class TOperationContext;

// "Local histogram equalization...": equalises each pixel over a "window-size" square window.
void LocalHistogramEqualizationHandler(TOperationContext& context);
// "Statistical image enhancement...": local contrast scaled by "k".
void StatisticalImageEnhancementHandler(TOperationContext& context);
// "JPEG filter": softens small steps at 8 x 8 block edges.
void JPEGFilterHandler(TOperationContext& context);
// "Lapp filter...": "number-of-iterations" rounds of speckle removal (the luma of a colour image).
void LappFilterHandler(TOperationContext& context);
// "Out of focus blur...": "filter-size", "focus-position" and "depth-of-field" (percent of the
// height); the selection, when there is one, caps the blur.
void OutOfFocusBlurHandler(TOperationContext& context);
// "Square difference" and "Difference": grey conversion at "gamma", the edge filter, stretched.
void SquareDifferenceHandler(TOperationContext& context);
void DifferenceHandler(TOperationContext& context);
// "Region fill...": fills from the selection rectangle with "color", taking colours within
// "max-channel-difference" per channel of the region's mean.
void RegionFillHandler(TOperationContext& context);
// "Red eye removal": inside the selection rectangle's ellipse, with the red-eye "threshold".
void RedEyeRemovalHandler(TOperationContext& context);

}  // namespace pixtrel

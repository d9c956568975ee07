#pragma once
// Handlers of the morphology commands, all with the dispatcher's 3 x 3 cross.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Erosion", "Dilation", "Open", "Close": grey or colour image with the 3 x 3 cross, origin
// at its centre.
void ErosionHandler(TOperationContext& context);
void DilationHandler(TOperationContext& context);
void OpenHandler(TOperationContext& context);
void CloseHandler(TOperationContext& context);
// "Skeletonize": a colour image becomes grey first (kind 1), then its skeleton with the cross.
void SkeletonizeHandler(TOperationContext& context);

}  // namespace pixtrel

#pragma once
// Handlers of the bitmap filters.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Median filter...": the median of the window "size" x "size", clipped at the borders.
void MedianFilterHandler(TOperationContext& context);

}  // namespace pixtrel

/*
 * Runs the median filter, with the row's first number rounded as the window size.
 */
#include "app/operations/FilterHandlers.h"

#include "app/operations/OperationContext.h"
#include "base/Arithmetic.h"
#include "processing/filters/MedianFilter.h"

namespace pixtrel {

void MedianFilterHandler(TOperationContext& context) {
  MedianFilter(context.Image(), RoundToInt(context.Values().Number(0)));
}

}  // namespace pixtrel

#include "app/operations/handlers/FilterHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/FileNamingErrors.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/FilterSpecFile.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/MedianFilter.h"
#include "processing/filters/RecursiveBitmapFilters.h"

namespace pixtrel {

namespace {

enum : int32_t { kSmoothIIR = 0, kSmoothCircular = 1, kSmoothGauss = 2 };

}  // namespace

void MedianFilterHandler(TOperationContext& context) {
  MedianFilter(context.Image(), RoundToInt(context.Values().Number(0)));
}

void SmoothHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  const double size = values.Number(0);
  const int32_t direction = RoundToInt(values.Number(1));
  switch (RoundToInt(values.Number(2))) {
    case kSmoothCircular: CircularBlur(context.Image(), direction, nullptr, size); break;
    case kSmoothGauss: GaussBlur(context.Image(), direction, nullptr, size); break;
    default: SmoothBitmap(context.Image(), direction, nullptr, values.Number(3), size);
  }
}

void HighpassFilterHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  HighpassBitmap(context.Image(), RoundToInt(values.Number(1)), nullptr, values.Number(2) != 0, values.Number(0));
}

void UserDefinedFilterHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TFilterSpec spec;
  if (!values.Text(0).empty()) {
    NamingFileInErrors(values.Text(0), [&] { spec = LoadFilterSpec(values.Text(0)); });
  } else {
    const int32_t preset = RoundToInt(values.Number(1));
    if (preset < 0) throw Exception("No filter file or predefined filter given");
    spec = FilterPreset(preset, values.Number(2));
    // These two are the dialog's expression filters, shown with "Auto set divisor" checked.
    if (preset == kPresetUser || preset == kPresetGaussSmooth) spec.Divisor = AutoDivisor(spec);
  }
  ApplyFilterSpec(spec, context.Image(), nullptr, RoundToInt(values.Number(3)));
}

}  // namespace pixtrel

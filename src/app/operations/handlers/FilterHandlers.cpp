/*
 * Runs the median, smoothing, highpass and user-defined filters on the context's image in place,
 * reading each one's settings from the context's values. The user-defined filter first builds a
 * TFilterSpec, from a file or from a preset, and then applies it to one colour plane or to all of
 * them.
 */
#include "app/operations/handlers/FilterHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "base/FileNamingErrors.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/FilterSpecFile.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/MedianFilter.h"
#include "processing/filters/RecursiveBitmapFilters.h"

namespace pixtrel {

namespace {

// Values of "filter-type". kSmoothIIR is never named in the switch, so it and any unlisted value
// fall to the default branch.
enum : int32_t { kSmoothIIR = 0, kSmoothCircular = 1, kSmoothGauss = 2 };

}  // namespace

void MedianFilterHandler(TOperationContext& context) {
  MedianFilter(context.Image(), context.Values().Integer("size"));
}

void SmoothHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  const double size = values.Number("filter-size");
  const int32_t direction = values.Integer("direction");
  switch (values.Integer("filter-type")) {
    case kSmoothCircular: CircularBlur(context.Image(), direction, nullptr, size); break;
    case kSmoothGauss: GaussBlur(context.Image(), direction, nullptr, size); break;
    // Only this branch reads "gamma"; the circular and Gauss blurs ignore it.
    default: SmoothBitmap(context.Image(), direction, nullptr, values.Number("gamma"), size);
  }
}

void HighpassFilterHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  HighpassBitmap(context.Image(), values.Integer("direction"), nullptr, values.Flag("absolute-value"),
                 values.Number("filter-size"));
}

void UserDefinedFilterHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TFilterSpec spec;
  if (!values.Text("file").empty()) {
    // The load runs inside NamingFileInErrors with the file's name. A non-empty "file" always wins
    // over any preset.
    NamingFileInErrors(values.Text("file"), [&] { spec = LoadFilterSpec(values.Text("file")); });
  } else {
    const int32_t preset = values.Integer("preset");
    // An empty file together with a negative preset means there is no filter at all, so this
    // raises before anything is applied.
    if (preset < 0) throw Exception("No filter file or predefined filter given");
    spec = FilterPreset(preset, values.Number("preset-parameter"));
    // These two are the dialog's expression filters, shown with "Auto set divisor" checked.
    if (preset == kPresetUser || preset == kPresetGaussSmooth) spec.Divisor = AutoDivisor(spec);
  }
  // Both paths end here, so "color-plane" picks the channel for a spec from a file and for a
  // preset alike.
  ApplyFilterSpec(spec, context.Image(), nullptr, values.Integer("color-plane"));
}

}  // namespace pixtrel

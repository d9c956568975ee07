/*
 * Builds previews that run the command's own catalogue handler: the dialog's row values and the
 * fixed values go into a fresh set of the command's parameter values, the handler runs on a
 * parallel copy of the original, and that copy is moved into the preview's destination.
 */
#include "app/operations/preview/HandlerPreview.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/preview/ParallelCopy.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

void StoreHandlerNumbers(const std::vector<std::string_view>& names, const std::vector<double>& numbers,
                         const TFixedValues& fixed, TParameterValues& values) {
  // numbers.at throws when there are fewer numbers than names; fixed values are stored last, so
  // they win over a row of the same name.
  for (size_t i = 0; i < names.size(); ++i) values.SetNumber(names[i], numbers.at(i));
  for (const auto& [name, value] : fixed) values.SetNumber(name, value);
}

void RunHandlerOnCopy(TCommandId command, const TParameterValues& values, const TLinearBitmap& original,
                      TLinearBitmap& dest) {
  // The handler writes into a local copy, so Dest changes only when the handler returns normally.
  TLinearBitmap result;
  CopyBitmapInParallel(original, result);
  TOperationContext context(result, ImageKindOf(result), values);
  CommandRow(command).handler(context);
  dest.MoveFrom(result);
}

TPreviewFilter HandlerPreviewFilter(TCommandId command, std::vector<std::string_view> names, TFixedValues fixed) {
  return [command, names = std::move(names), fixed = std::move(fixed)](
             const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
             const std::atomic<bool>&) {
    // Built anew on each run, so values from an earlier preview never leak into this one.
    TParameterValues values(CommandRow(command).parameters);
    StoreHandlerNumbers(names, params, fixed, values);
    RunHandlerOnCopy(command, values, original, dest);
  };
}

}  // namespace pixtrel

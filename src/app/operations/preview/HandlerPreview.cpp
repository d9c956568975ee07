#include "app/operations/preview/HandlerPreview.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

void StoreHandlerNumbers(const std::vector<double>& numbers, const std::vector<double>& trailing,
                         TParameterValues& values) {
  size_t index = 0;
  for (const double number : numbers) values.SetNumber(index++, number);
  for (const double number : trailing) values.SetNumber(index++, number);
}

void RunHandlerOnCopy(TCommandId command, const TParameterValues& values, const TLinearBitmap& original,
                      TLinearBitmap& dest) {
  TLinearBitmap result(original);
  TOperationContext context(result, ImageKindOf(result), values);
  CommandRow(command).handler(context);
  dest.MoveFrom(result);
}

TPreviewFilter HandlerPreviewFilter(TCommandId command, std::vector<double> trailing) {
  return [command, trailing = std::move(trailing)](const TLinearBitmap& original, TLinearBitmap& dest,
                                                   const std::vector<double>& params, const std::atomic<bool>&) {
    TParameterValues values(CommandRow(command).parameters);
    StoreHandlerNumbers(params, trailing, values);
    RunHandlerOnCopy(command, values, original, dest);
  };
}

}  // namespace pixtrel

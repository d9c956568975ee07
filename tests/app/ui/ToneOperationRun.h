#pragma once
// Runs an operation's handler on a copy of an image, as pixtrel-cli apply does, so that a
// dialog's preview can be compared with what the operation makes of the dialog's values.
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/OperationContext.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline TLinearBitmap ApplyOperation(TCommandId command, const TLinearBitmap& input, const TParameterValues& values) {
  TLinearBitmap image(input);
  TOperationContext context(image, 0, values);
  CommandRow(command).handler(context);
  return image;
}

}  // namespace pixtrel::testing

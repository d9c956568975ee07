#pragma once
// Previews that run a command's own handler: a dialog whose values are the handler's numeric
// parameters in order shows exactly the bytes the command (and pixtrel-cli) will produce.
#include <vector>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/preview/PreviewParts.h"

namespace pixtrel {

class TLinearBitmap;

// Numbers are the dialog's values followed by Trailing (values the dialog does not show, such as
// the gamma setting); they fill the command's parameters 0, 1, 2, ... in order.
void StoreHandlerNumbers(const std::vector<double>& numbers, const std::vector<double>& trailing,
                         TParameterValues& values);

// Dest := Original after the command's handler has run on it with Values.
void RunHandlerOnCopy(TCommandId command, const TParameterValues& values, const TLinearBitmap& original,
                      TLinearBitmap& dest);

// The preview filter that does the above with the dialog's parameters and Trailing.
TPreviewFilter HandlerPreviewFilter(TCommandId command, std::vector<double> trailing = {});

}  // namespace pixtrel

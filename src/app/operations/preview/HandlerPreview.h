#pragma once
// Previews that run a command's own handler: a dialog whose rows are some of the handler's
// numeric parameters shows exactly the bytes the command (and pixtrel-cli) will produce.
#include <string_view>
#include <utility>
#include <vector>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/preview/PreviewParts.h"

namespace pixtrel {

class TLinearBitmap;

// Parameters a dialog fills without showing them (the gamma setting), by name.
using TFixedValues = std::vector<std::pair<std::string_view, double>>;

// Numbers are the dialog's row values: number i goes to the parameter Names[i]; then Fixed.
void StoreHandlerNumbers(const std::vector<std::string_view>& names, const std::vector<double>& numbers,
                         const TFixedValues& fixed, TParameterValues& values);

// Dest := Original after the command's handler has run on it with Values.
void RunHandlerOnCopy(TCommandId command, const TParameterValues& values, const TLinearBitmap& original,
                      TLinearBitmap& dest);

// The preview filter that does the above with the dialog's row values under Names, and Fixed.
TPreviewFilter HandlerPreviewFilter(TCommandId command, std::vector<std::string_view> names, TFixedValues fixed = {});

}  // namespace pixtrel

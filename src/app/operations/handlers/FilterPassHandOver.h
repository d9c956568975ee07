#pragma once
// The spatial filter dialog's result as the "User defined filter" command's values. The command
// applies one spec from a file on one channel or all, while the dialog may end with several
// passes (filters committed with "Apply", or one spec per colour plane).
#include <vector>

#include "app/operations/dialogs/SpatialFilterDialogModel.h"

namespace pixtrel {

class TParameterValues;

// Every pass but the last is applied to Image here; the last is written to a private temporary
// ".fir" file named in Values ("file", "color-plane") for the command's handler. The file stays
// until the next hand-over or the end of the process. No passes raise Exception.
void HandOverFilterPasses(const std::vector<TFilterPass>& passes, TLinearBitmap& image, TParameterValues& values);

}  // namespace pixtrel

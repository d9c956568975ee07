#pragma once
// Handlers of the frequency-domain filter and the restoration by deconvolution. The GUI dispatcher
// (after their dialogs) and pixtrel-cli call the same functions.
#include "processing/restoration/RestorationFilter.h"

namespace pixtrel {

class TOperationContext;
class TParameterValues;

// "Frequency domain filter...": erases the "regions" ("x,y,r;..." in the centred spectrum of the
// luminance, each mirrored through the centre) and transforms back.
void FrequencyDomainFilterHandler(TOperationContext& context);

// "Restoration by deconvolution...": "iterations" CGLS iterations with the filter of "model" and
// the parameters that model reads.
void RestorationByDeconvolutionHandler(TOperationContext& context);

// The restoration settings the parameter values describe (the dialog reads them the same way).
TRestorationSettings RestorationSettingsFrom(const TParameterValues& values);

}  // namespace pixtrel

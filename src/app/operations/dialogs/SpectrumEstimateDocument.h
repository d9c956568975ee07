#pragma once
// "Estimate spectrum" of the restoration dialog: the blind estimate of the blur's spectrum, which
// the blind model cuts its filter from, opened as a map document to look at.
#include "app/document/MapDocument.h"

namespace pixtrel {

class TLinearBitmap;

// The title of the document: "Filter spectrum estimate", with ", Quad-mirror" when mirrored.
std::string SpectrumEstimateTitle(bool quadMirror);

// The estimate of Observed's working plane (EstimateKernelSpectrum) as a new map document with
// that title, shown linearly over 0 ... a tenth of its largest element (its small values are what
// tell the blur).
TMapDocument SpectrumEstimateDocument(const TLinearBitmap& observed, bool quadMirror);

}  // namespace pixtrel

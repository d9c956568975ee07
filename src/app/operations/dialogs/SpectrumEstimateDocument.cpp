/*
 * Turns the blind spectrum estimate of the observed image into a complex map document whose
 * display range ends at a tenth of the estimate's largest element; a largest element of 500 shows
 * 0 ... 50, so the smaller values spread over the whole grey scale.
 */
#include "app/operations/dialogs/SpectrumEstimateDocument.h"

#include "image/LinearBitmap.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

namespace {

constexpr double kShownFractionOfLargest = 0.1;

}  // namespace

std::string SpectrumEstimateTitle(bool quadMirror) {
  return quadMirror ? "Filter spectrum estimate, Quad-mirror" : "Filter spectrum estimate";
}

TMapDocument SpectrumEstimateDocument(const TLinearBitmap& observed, bool quadMirror) {
  const TMatrix estimate = ImageSpectrumEstimate(observed, quadMirror);
  TComplexMap map;
  map.Assign(estimate);
  TMapRepresentation representation;
  representation.SetRange(0, estimate.MaxElement() * kShownFractionOfLargest);
  return {std::move(map), representation, SpectrumEstimateTitle(quadMirror)};
}

}  // namespace pixtrel

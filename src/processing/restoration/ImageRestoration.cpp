/*
 * Connects the luminance planes, the filter models and CGLS. The working plane becomes the
 * observed matrix. The filter comes from the settings or, for the blind model, from a spectrum
 * estimate of that same matrix. The CGLS estimate is then written back through the planes.
 * RestoreMatrix skips the planes and replaces a double map directly.
 */
#include "processing/restoration/ImageRestoration.h"

#include "image/LinearBitmap.h"
#include "processing/restoration/BlindFilter.h"
#include "processing/restoration/CglsRestoration.h"

namespace pixtrel {

TRestorationFilter RestorationFilterFor(const TRestorationSettings& settings, const TMatrix& observed) {
  // Every model but Blind is built from the settings alone, so BuildRestorationFilter, which
  // throws for Blind, is never reached with it; Blind needs the observed matrix.
  if (settings.model != TRestorationModel::Blind) return BuildRestorationFilter(settings);
  const TMatrix spectrum = EstimateKernelSpectrum(observed, settings.quadMirror);
  return BlindRestorationFilter(spectrum, settings);
}

TMatrix ObservedPlane(const TLuminancePlanes& planes) {
  TMatrix observed;
  observed.Assign(planes.Working());
  return observed;
}

void WriteEstimate(const TMatrix& estimate, TLuminancePlanes& planes, TLinearBitmap& image) {
  estimate.AssignTo(planes.Working());
  planes.WriteInto(image);
}

TMatrix ImageSpectrumEstimate(const TLinearBitmap& image, bool quadMirror, TSpectrumFit* fit) {
  const TLuminancePlanes planes(image);
  return EstimateKernelSpectrum(ObservedPlane(planes), quadMirror, fit);
}

double GuessBlurParameter(const TLinearBitmap& image, TParameterGuess guess, bool quadMirror, const TMatchPlot& plot) {
  TSpectrumFit fit;
  // GuessParameter reads the fit as well as the estimate, so the estimate must fill it first.
  const TMatrix estimate = ImageSpectrumEstimate(image, quadMirror, &fit);
  return GuessParameter(estimate, fit, guess, plot);
}

void RestoreMatrix(TMatrix& observed, const TRestorationSettings& settings, int32_t iterations) {
  TCglsRestoration restoration(observed, RestorationFilterFor(settings, observed));
  restoration.Iterate(iterations);
  // Observed is assigned only after Iterate returns, so an exception from the filter or the
  // iterations leaves it untouched.
  observed = restoration.Estimate();
}

void RestoreImage(TLinearBitmap& image, const TRestorationSettings& settings, int32_t iterations) {
  TLuminancePlanes planes(image);
  const TMatrix observed = ObservedPlane(planes);
  TCglsRestoration restoration(observed, RestorationFilterFor(settings, observed));
  restoration.Iterate(iterations);
  // The image is written only here, so an error in building the filter or iterating leaves it
  // unwritten.
  WriteEstimate(restoration.Estimate(), planes, image);
}

}  // namespace pixtrel

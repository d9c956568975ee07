#pragma once
// Restoration by deconvolution of a whole image: the luminance of a 24-bit image (the plane of an
// 8-bit one) is taken as the observed g, restored by CGLS with the chosen filter, and written back.
#include <cstdint>

#include "processing/restoration/LuminancePlane.h"
#include "processing/restoration/RestorationFilter.h"
#include "processing/restoration/SpectrumMatch.h"

namespace pixtrel {

class TLinearBitmap;

// The filter of Settings for the observed plane G: the blind model estimates it from G.
TRestorationFilter RestorationFilterFor(const TRestorationSettings& settings, const TMatrix& observed);

// The observed g: the working plane's samples as doubles.
TMatrix ObservedPlane(const TLuminancePlanes& planes);
// Image := Planes with the working plane replaced by Estimate (rounded and clamped to bytes).
void WriteEstimate(const TMatrix& estimate, TLuminancePlanes& planes, TLinearBitmap& image);

// The blind estimate of the filter spectrum of Image's working plane (EstimateKernelSpectrum).
TMatrix ImageSpectrumEstimate(const TLinearBitmap& image, bool quadMirror, TSpectrumFit* fit = nullptr);

// The parameter Guess finds for the blur of Image's working plane (GuessParameter).
double GuessBlurParameter(const TLinearBitmap& image, TParameterGuess guess, bool quadMirror,
                          const TMatchPlot& plot = nullptr);

// Restores the double map Observed (a map window's real part) in place with Iterations CGLS
// iterations. Any error leaves it as it was.
void RestoreMatrix(TMatrix& observed, const TRestorationSettings& settings, int32_t iterations);

// Restores Image (Indexed8 or Bgr24) with Iterations CGLS iterations. Any error leaves the image
// as it was.
void RestoreImage(TLinearBitmap& image, const TRestorationSettings& settings, int32_t iterations);

}  // namespace pixtrel

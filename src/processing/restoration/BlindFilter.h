#pragma once
// The blind filter: an estimate of the blur's amplitude spectrum from the image alone, and a
// kernel cut from that estimate. The amplitude spectrum of a natural image falls off roughly like
// A0 q^d with the distance d from the centre; dividing the observed spectrum by q^d leaves an
// estimate of the filter's amplitude spectrum.
#include <vector>

#include "maps/Matrix.h"
#include "processing/restoration/RestorationFilter.h"

namespace pixtrel {

// What the estimate found, for the dialog's plot: the radial profile (median over the angles,
// scaled to the largest value) and the fitted fall-off A0 q^d.
struct TSpectrumFit {
  std::vector<double> profile;
  double a0 = 1;
  double q = 1;
};

// The estimated filter spectrum of Observed, n x n with its centre at (n/2, n/2): n is the next
// power of two of the larger side (padded with the mean and softened seams), or twice that with
// QuadMirror (the image mirrored into four quadrants, which removes the seams). Raises Exception
// "Unable to estimate the filter spectrum" when the fall-off does not decay (q not positive).
TMatrix EstimateKernelSpectrum(const TMatrix& observed, bool quadMirror, TSpectrumFit* fit = nullptr);

// Cuts a kernel of at most Kernel's size (Rows x Columns as it arrives) from the point-spread
// function of Spectrum: elements below 1 / Detail of the largest are dropped (the threshold is
// lowered up to 20 times while only the centre survives), the others weighted by
// (distance x Scaling + 1) up to the largest; Kernel ends as their bounding box, summing to 1.
void KernelFromSpectrum(const TMatrix& spectrum, TMatrix& kernel, double scaling, double detail);

// The blind model's filter: KernelFromSpectrum with the settings' rows, columns, scaling (percent)
// and details. Raises "Unable to estimate appropriate filter. Try increasing detail level." when
// the kernel is a single element.
TRestorationFilter BlindRestorationFilter(const TMatrix& spectrum, const TRestorationSettings& settings);

}  // namespace pixtrel

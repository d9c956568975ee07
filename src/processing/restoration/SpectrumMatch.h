#pragma once
// Guessing a blur model's parameter from the blind spectrum estimate: a one-dimensional profile of
// the estimate is matched against the amplitude spectra of a one-dimensional model filter for every
// parameter value of a range, and the best match wins.
#include <functional>
#include <string>
#include <vector>

#include "maps/Matrix.h"
#include "processing/restoration/BlindFilter.h"

namespace pixtrel {

// Which profile of the estimate a guess reads, and so which parameter it finds.
enum class TParameterGuess { VerticalLength, HorizontalLength, CircularRadius, GaussSpread };

// The best candidate so far, for a plot: the prepared profile and the model's scaled spectrum.
using TMatchPlot = std::function<void(const std::vector<double>& profile, const std::vector<double>& model)>;

// Finds P in Lower ... Upper (by Step) whose model filter (ModelText in x = 0 ... 2N - 1 and p)
// has the amplitude spectrum closest to the profile (N values, a power of two). Returns 0 when no
// candidate has a spectrum. "x" and "p" are bound only while it runs.
double SpectrumMatch(std::vector<double> profile, const std::string& modelText, double step, double upper, double lower,
                     const TMatchPlot& plot = nullptr);

// The last radius of the band, from 1/64 cycle per pixel, where Profile (the observed image's radial amplitude
// profile) stays above ten times its noise floor (the median of its outer quarter); at most 3/4 of
// its length. 0 when even radius 2 is not above it.
size_t SignalBandEnd(const std::vector<double>& profile);

// The match for a profile of the observed spectrum itself (not divided by a fall-off): each
// candidate is compared in logarithms over the signal band, after the image's own fall-off, a
// power law c rho^-a fitted anew for each candidate, is taken out. A smooth blur is found this
// way where dividing by a fitted exponential fall-off (which takes up the blur itself) leaves the
// noise of the high frequencies to decide. Raises "Too little detail above the noise to guess
// the blur" when the band holds fewer than three radii.
double FallOffMatch(const std::vector<double>& observedProfile, const std::string& modelText, double step, double upper,
                    double lower, const TMatchPlot& plot = nullptr);

// The profile of the estimate (2n x 2n, centre (n, n)) a guess matches: the sums over the rows (or
// columns) below (right of) the centre, or the sums along half circles through the lower half.
std::vector<double> GuessProfile(const TMatrix& spectrumEstimate, TParameterGuess guess);

// The observed amplitude spectrum behind an estimate: the estimate times the fall-off FallOff^d
// it was divided by (d the distance from the centre; the centre stays 0).
TMatrix ObservedAmplitude(const TMatrix& spectrumEstimate, double fallOff);

// The parameter Guess finds, with the model text and range of each guess, by FallOffMatch: the
// Gauss spread on the observed radial profile Fit carries (the median over the angles), the
// lengths and the circular radius on the GuessProfile of the observed amplitude.
double GuessParameter(const TMatrix& spectrumEstimate, const TSpectrumFit& fit, TParameterGuess guess,
                      const TMatchPlot& plot = nullptr);

}  // namespace pixtrel

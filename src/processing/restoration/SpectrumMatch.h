#pragma once
// Guessing a blur model's parameter from the blind spectrum estimate: a one-dimensional profile of
// the estimate is matched against the amplitude spectra of a one-dimensional model filter for every
// parameter value of a range, and the best match wins.
#include <functional>
#include <string>
#include <vector>

#include "maps/Matrix.h"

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

// The profile of the estimate (2n x 2n, centre (n, n)) a guess matches: the sums over the rows (or
// columns) below (right of) the centre, or the sums along half circles through the lower half.
std::vector<double> GuessProfile(const TMatrix& spectrumEstimate, TParameterGuess guess);

// The parameter Guess finds in the estimate, with the model text and range of each guess.
double GuessParameter(const TMatrix& spectrumEstimate, TParameterGuess guess, const TMatchPlot& plot = nullptr);

}  // namespace pixtrel

#include "processing/restoration/SpectrumMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/MainThread.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "image/ProgressUpdate.h"
#include "maps/Fourier.h"
#include "maps/interpolation/KernelFromExpression.h"

namespace pixtrel {

namespace {

// The fall-off match reads the observed profile (N radii over 2N frequency bins) from 1/64 cycle
// per pixel on, below which a scene's spectrum follows its few largest shapes rather than a power
// law, up to where it sinks to this multiple of its noise floor: beyond that the rounding to 8
// bits and the noise decide the shape, not the blur.
size_t FirstBandRadius(size_t n) { return std::max<size_t>(2, n / 32); }
constexpr double kSignalOverNoise = 10;

// Each value plus its right neighbour (a pairwise smoothing), then shifted and scaled so that the
// compared band lo ... hi starts at 0 and sums to 1.
void PrepareProfile(std::vector<double>& profile, size_t lo, size_t hi) {
  const size_t n = profile.size();
  profile[0] = 0;
  for (size_t i = 1; i + 1 < n; ++i) profile[i] += profile[i + 1];
  const double least =
      *std::min_element(profile.begin() + static_cast<ptrdiff_t>(lo), profile.begin() + static_cast<ptrdiff_t>(hi) + 1);
  for (size_t i = 1; i < n; ++i) profile[i] -= least;
  double sum = 0;
  for (size_t i = lo; i <= hi; ++i) sum += profile[i];
  for (size_t i = 1; i < n; ++i) profile[i] /= sum;
}

// The amplitude spectrum (the first N of 2N bins) of the model filter ModelText sampled at
// x = 0 ... 2N - 1 with the parameter P.
class TModelSpectra {
public:
  TModelSpectra(const std::string& modelText, size_t n, double lower, TSymbolTable& table)
      : text_(modelText), table_(table), x_(table, "x", 0), p_(table, "p", lower), buffer_(2 * n), amplitude_(n) {
    RegisterInterp(&table);
  }

  const std::vector<double>& At(double p) {
    const auto m = static_cast<int32_t>(buffer_.size());
    const int32_t bits = Log2Exact(m);
    p_.Value().Value = p;
    std::fill(buffer_.begin(), buffer_.end(), TComplex{0, 0});
    for (int32_t h = 0; h < m; ++h) {
      x_.Value().Value = h;
      buffer_[BitReverse(static_cast<uint32_t>(h), bits)].re = static_cast<double>(EvaluateExpression(text_, &table_));
    }
    FFTInPlace(buffer_.data(), m, kFourierForward);
    for (size_t i = 0; i < amplitude_.size(); ++i) amplitude_[i] = std::hypot(buffer_[i].re, buffer_[i].im);
    return amplitude_;
  }

private:
  const std::string& text_;
  TSymbolTable& table_;
  TTemporaryBinding x_;
  TTemporaryBinding p_;
  std::vector<TComplex> buffer_;
  std::vector<double> amplitude_;
};

// How far a model spectrum is from the profile; infinite for a candidate that cannot be compared.
// May rescale Model for the plot.
using TSpectrumError = std::function<double(std::vector<double>& model)>;

// The parameter in Lower ... Upper (by Step) whose model spectrum has the least error; 0 when no
// candidate has a finite one.
double SweepParameter(const std::string& modelText, size_t n, double step, double upper, double lower,
                      const TSpectrumError& errorOf, const std::function<void(const std::vector<double>&)>& plot) {
  TSymbolTable* table = &GlobalSymbolTable();
  TSymbolTable privateTable;
  if (!IsMainThread()) table = &privateTable;
  TModelSpectra spectra(modelText, n, lower, *table);
  double best = std::numeric_limits<double>::infinity();
  double result = 0;
  for (double candidate = lower; candidate <= upper; candidate += step) {
    std::vector<double> model = spectra.At(candidate);
    const double error = errorOf(model);
    if (error < best) {
      best = error;
      result = candidate;
      if (plot) plot(model);
    }
    ProgressUpdate(RoundToInt((candidate - lower) * 100 / (upper - lower)));
  }
  return result;
}

// Y ~ a + b U by least squares, and the sum of squares it leaves.
struct TLineFit {
  double a = 0, b = 0, residual = 0;
};

TLineFit FitLine(const std::vector<double>& u, const std::vector<double>& y) {
  const auto count = static_cast<double>(u.size());
  double meanU = 0, meanY = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    meanU += u[i] / count;
    meanY += y[i] / count;
  }
  double uu = 0, uy = 0, yy = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    uu += (u[i] - meanU) * (u[i] - meanU);
    uy += (u[i] - meanU) * (y[i] - meanY);
    yy += (y[i] - meanY) * (y[i] - meanY);
  }
  TLineFit fit;
  fit.b = uu > 0 ? uy / uu : 0;
  fit.a = meanY - fit.b * meanU;
  fit.residual = yy - fit.b * uy;
  return fit;
}

// The error of the comparison as drawn up for this system: both sides shifted and scaled over
// lo ... hi, the sum of absolute differences there.
double ShapeError(const std::vector<double>& profile, std::vector<double>& model, size_t lo, size_t hi) {
  double total = 0;
  for (size_t i = lo; i <= hi; ++i) total += model[i];
  if (!(total > 1e-10)) return std::numeric_limits<double>::infinity();
  for (double& v : model) v /= total;
  double error = 0;
  for (size_t i = lo; i <= hi; ++i) error += std::abs(profile[i] - model[i]);
  return error;
}

// The error in logarithms over lo ... hi once the best power law c rho^-a (the observed image's
// own fall-off) is taken out of the profile's ratio to the model; Model becomes the model times
// that power law.
double FallOffError(const std::vector<double>& logProfile, std::vector<double>& model, size_t lo, size_t hi) {
  std::vector<double> logRadius, logRatio;
  for (size_t i = lo; i <= hi; ++i) {
    if (!(model[i] > 0)) return std::numeric_limits<double>::infinity();
    logRadius.push_back(std::log(static_cast<double>(i)));
    logRatio.push_back(logProfile[i] - std::log(model[i]));
  }
  const TLineFit fit = FitLine(logRadius, logRatio);
  for (size_t i = 1; i < model.size(); ++i) model[i] *= std::exp(fit.a + fit.b * std::log(static_cast<double>(i)));
  return fit.residual;
}

struct TGuessModel {
  std::string text;
  double from, to, step;
};

TGuessModel ModelOf(TParameterGuess guess, int32_t n) {
  switch (guess) {
    case TParameterGuess::VerticalLength:
    case TParameterGuess::HorizontalLength: return {"interp(p-x)", 1, 65, 0.1};
    case TParameterGuess::CircularRadius:
      return {"interp(frac(2*p-1.6)+floor(x))+interp(2*p-1.6-floor(x))", 1.1, 21, 0.05};
    case TParameterGuess::GaussSpread: break;
  }
  return {"exp(-((x-" + IntToStr((n + 1) / 2) + ")/(p-0.05))^2)", 0.4, 10, 0.01};
}

}  // namespace

double SpectrumMatch(std::vector<double> profile, const std::string& modelText, double step, double upper, double lower,
                     const TMatchPlot& plot) {
  const size_t n = profile.size();
  if (n < 2 || Log2Exact(static_cast<int64_t>(n)) < 0 || !(step > 0)) return 0;
  const size_t lo = n / 16;
  const size_t hi = 3 * n / 4;
  PrepareProfile(profile, lo, hi);
  return SweepParameter(
      modelText, n, step, upper, lower, [&](std::vector<double>& model) { return ShapeError(profile, model, lo, hi); },
      [&](const std::vector<double>& model) {
        if (plot) plot(profile, model);
      });
}

size_t SignalBandEnd(const std::vector<double>& profile) {
  const size_t n = profile.size();
  if (n < 8) return 0;
  std::vector<double> outer(profile.begin() + static_cast<ptrdiff_t>(3 * n / 4), profile.end());
  std::nth_element(outer.begin(), outer.begin() + static_cast<ptrdiff_t>(outer.size() / 2), outer.end());
  const double floor = outer[outer.size() / 2];
  const size_t first = FirstBandRadius(n);
  size_t end = first;
  while (end + 1 <= 3 * n / 4 && profile[end + 1] > kSignalOverNoise * floor) ++end;
  return profile[first] > kSignalOverNoise * floor ? end : 0;
}

double FallOffMatch(const std::vector<double>& observedProfile, const std::string& modelText, double step, double upper,
                    double lower, const TMatchPlot& plot) {
  const size_t n = observedProfile.size();
  const size_t first = FirstBandRadius(n);
  const size_t end = SignalBandEnd(observedProfile);
  if (Log2Exact(static_cast<int64_t>(n)) < 0 || end < first + 2 || !(step > 0))
    throw Exception("Too little detail above the noise to guess the blur");
  std::vector<double> logProfile(n, 0.0);
  for (size_t i = first; i <= end; ++i) logProfile[i] = std::log(observedProfile[i]);
  return SweepParameter(
      modelText, n, step, upper, lower,
      [&](std::vector<double>& model) { return FallOffError(logProfile, model, first, end); },
      [&](const std::vector<double>& model) {
        if (plot) plot(observedProfile, model);
      });
}

std::vector<double> GuessProfile(const TMatrix& spectrumEstimate, TParameterGuess guess) {
  const int32_t n = spectrumEstimate.Width() / 2;
  std::vector<double> profile(static_cast<size_t>(n), 0.0);
  const int32_t size = spectrumEstimate.Width();
  for (int32_t k = 0; k < n; ++k) {
    double& sum = profile[static_cast<size_t>(k)];
    if (guess == TParameterGuess::VerticalLength) {
      for (int32_t column = 0; column < size; ++column) sum += spectrumEstimate.ElementAt(column, n + k);
    } else if (guess == TParameterGuess::HorizontalLength) {
      for (int32_t row = 0; row < size; ++row) sum += spectrumEstimate.ElementAt(n + k, row);
    } else {
      const int32_t steps = RoundToInt(n * std::numbers::pi);
      for (int32_t j = 0; j <= steps; ++j) {
        const double angle = j * std::numbers::pi / steps;
        sum += spectrumEstimate.ElementAt(RoundToInt(std::cos(angle) * k) + n, RoundToInt(std::sin(angle) * k) + n);
      }
    }
  }
  return profile;
}

TMatrix ObservedAmplitude(const TMatrix& spectrumEstimate, double fallOff) {
  const int32_t n = spectrumEstimate.Width() / 2;
  TMatrix observed(spectrumEstimate);
  for (int32_t y = 0; y < observed.Height(); ++y)
    for (int32_t x = 0; x < observed.Width(); ++x)
      observed.ElementAt(x, y) *= std::pow(fallOff, std::hypot(x - n, y - n));
  return observed;
}

double GuessParameter(const TMatrix& spectrumEstimate, const TSpectrumFit& fit, TParameterGuess guess,
                      const TMatchPlot& plot) {
  const TGuessModel model = ModelOf(guess, spectrumEstimate.Width() / 2);
  switch (guess) {
    case TParameterGuess::GaussSpread:
      return FallOffMatch(fit.profile, model.text, model.step, model.to, model.from, plot);
    default:
      return FallOffMatch(GuessProfile(ObservedAmplitude(spectrumEstimate, fit.q), guess), model.text, model.step,
                          model.to, model.from, plot);
  }
}

}  // namespace pixtrel

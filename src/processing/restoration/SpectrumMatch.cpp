#include "processing/restoration/SpectrumMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Arithmetic.h"
#include "base/MainThread.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "image/ProgressUpdate.h"
#include "maps/Fourier.h"
#include "maps/interpolation/KernelFromExpression.h"

namespace pixtrel {

namespace {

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

double MatchAll(std::vector<double>& profile, const std::string& modelText, double step, double upper, double lower,
                const TMatchPlot& plot, TSymbolTable& table) {
  const size_t n = profile.size();
  const auto m = static_cast<int32_t>(2 * n);
  const int32_t bits = Log2Exact(m);
  const size_t lo = n / 16;
  const size_t hi = 3 * n / 4;
  PrepareProfile(profile, lo, hi);
  RegisterInterp(&table);
  TTemporaryBinding x(table, "x", 0);
  TTemporaryBinding p(table, "p", lower);
  double best = std::numeric_limits<double>::infinity();
  double result = 0;
  std::vector<TComplex> buffer(static_cast<size_t>(m));
  for (double candidate = lower; candidate <= upper; candidate += step) {
    p.Value().Value = candidate;
    std::fill(buffer.begin(), buffer.end(), TComplex{0, 0});
    for (int32_t h = 0; h < m; ++h) {
      x.Value().Value = h;
      buffer[BitReverse(static_cast<uint32_t>(h), bits)].re =
          static_cast<double>(EvaluateExpression(modelText, &table));
    }
    FFTInPlace(buffer.data(), m, kFourierForward);
    double total = 0;
    for (size_t i = lo; i <= hi; ++i) total += std::hypot(buffer[i].re, buffer[i].im);
    if (total > 1e-10) {
      double error = 0;
      std::vector<double> model(n);
      for (size_t i = 0; i < n; ++i) model[i] = std::hypot(buffer[i].re, buffer[i].im) / total;
      for (size_t i = lo; i <= hi; ++i) error += std::abs(profile[i] - model[i]);
      if (error < best) {
        best = error;
        result = candidate;
        if (plot) plot(profile, model);
      }
    }
    ProgressUpdate(RoundToInt((candidate - lower) * 100 / (upper - lower)));
  }
  return result;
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
  if (profile.size() < 2 || Log2Exact(static_cast<int64_t>(profile.size())) < 0 || !(step > 0)) return 0;
  if (IsMainThread()) return MatchAll(profile, modelText, step, upper, lower, plot, GlobalSymbolTable());
  TSymbolTable privateTable;
  return MatchAll(profile, modelText, step, upper, lower, plot, privateTable);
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

double GuessParameter(const TMatrix& spectrumEstimate, TParameterGuess guess, const TMatchPlot& plot) {
  const TGuessModel model = ModelOf(guess, spectrumEstimate.Width() / 2);
  return SpectrumMatch(GuessProfile(spectrumEstimate, guess), model.text, model.step, model.to, model.from, plot);
}

}  // namespace pixtrel

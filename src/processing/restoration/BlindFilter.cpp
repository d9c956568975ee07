/*
 * Estimates a blur's amplitude spectrum from one observed image and cuts a restoration kernel from
 * it. EstimateKernelSpectrum extends the image to a power-of-two square, either padded or filled
 * with mirrored tiles and then mirrored into four quadrants. It transforms that square, takes a
 * median radial profile of the amplitude, fits a0 q^rho to the profile and divides the amplitude
 * by q^d. KernelFromSpectrum turns such a spectrum back into a point-spread function, thresholds
 * and weights it around the kernel's centre, crops it and normalises it. BlindRestorationFilter
 * runs KernelFromSpectrum with the settings and rejects a kernel that kept only one element.
 */
#include "processing/restoration/BlindFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "maps/ComplexMap.h"
#include "maps/Fourier.h"
#include "maps/fitting/PatternSearch.h"
#include "processing/restoration/PeriodicPadding.h"

namespace pixtrel {

namespace {

// Index I of a row or column of tiles, each tile of Size mirrored against its neighbours.
int32_t MirroredTileIndex(int32_t i, int32_t size) {
  const int32_t tile = i / size;
  const int32_t inside = i % size;
  return tile % 2 == 0 ? inside : size - 1 - inside;
}

// With quadMirror the observed image is tiled over the whole w x w square, each tile mirrored
// against its neighbours so the edge repeats. With a width of 3, columns 0..5 read 0, 1, 2, 2, 1,
// 0.
TMatrix ExtendedSquare(const TMatrix& observed, int32_t w, bool quadMirror) {
  TMatrix square(observed);
  if (!quadMirror) {
    PadMapToSquare(square, w);
    return square;
  }
  // Every element of the resized square is written by the loop below, so the copied content is not
  // used.
  square.SetSize(w, w);
  for (int32_t y = 0; y < w; ++y)
    for (int32_t x = 0; x < w; ++x)
      square.ElementAt(x, y) =
          observed.ElementAt(MirroredTileIndex(x, observed.Width()), MirroredTileIndex(y, observed.Height()));
  return square;
}

// The square and its three mirror images (left-right, upside down, turned) in a 2w x 2w map.
TComplexMap FourMirrors(const TMatrix& square) {
  // Example with w = 4: x = 5 reads column 2, and x = 4 reads column 3, the last one. The seams
  // repeat the edge, and the wrapped map has no jumps.
  const int32_t w = square.Width();
  TComplexMap four(2 * w, 2 * w);
  for (int32_t y = 0; y < 2 * w; ++y)
    for (int32_t x = 0; x < 2 * w; ++x)
      four.ElementAt(x, y) = {square.ElementAt(x < w ? x : 2 * w - 1 - x, y < w ? y : 2 * w - 1 - y), 0};
  return four;
}

// Median over the angles of the folded amplitude along rays from the centre, scaled to the
// largest value met.
std::vector<double> RadialProfile(const TFloatMap& amplitude, int32_t c) {
  // The lower half sums columns c + x and c - x, which gives a quadrant indexed from the centre.
  // The index c + x reaches at most n - 1, and c - x reaches at least 1.
  TMatrix folded(c, c);
  for (int32_t y = 0; y < c; ++y)
    for (int32_t x = 0; x < c; ++x)
      folded.ElementAt(x, y) = amplitude.ElementAt(c + x, c + y) + amplitude.ElementAt(c - x, c + y);
  TMatrix polar(c, c);
  for (int32_t k = 0; k < c; ++k) {
    // The c rays run from 0 to pi/2 inclusive, and each steps one unit per rho. With c = 1 there
    // is only the ray along x, which avoids dividing by zero.
    const double theta = c > 1 ? k * (std::numbers::pi / 2) / (c - 1) : 0;
    double x = 0;
    double y = 0;
    for (int32_t rho = 0; rho < c; ++rho) {
      const int32_t column = std::clamp(RoundToInt(x), 0, c - 1);
      const int32_t row = std::clamp(RoundToInt(y), 0, c - 1);
      polar.ElementAt(k, rho) = folded.ElementAt(column, row);
      x += std::cos(theta);
      y += std::sin(theta);
    }
  }
  const double largest = polar.MaxElement();
  std::vector<double> profile(static_cast<size_t>(c));
  std::vector<double> angles(static_cast<size_t>(c));
  for (int32_t rho = 0; rho < c; ++rho) {
    std::copy_n(polar.RowAt(rho), c, angles.begin());
    // The median is the element at c/2; with c = 4 that is the third smallest of the four angles.
    std::nth_element(angles.begin(), angles.begin() + c / 2, angles.end());
    profile[static_cast<size_t>(rho)] = angles[static_cast<size_t>(c / 2)] / largest;
  }
  return profile;
}

// Q^N for a whole N, defined for a negative Q too.
double WholePower(double q, int32_t n) {
  // Repeated multiplication gives a real result for any sign of q. Any n of 0 or less gives 1.
  // Example: q = -0.5 and n = 3 give -0.125.
  double result = 1;
  for (int32_t i = 0; i < n; ++i) result *= q;
  return result;
}

void FitFallOff(TSpectrumFit& fit) {
  const auto& profile = fit.profile;
  // The cost is the squared error of a0 q^rho from radius 2 on, so the two innermost radii do not
  // steer the fit. A non-finite sum becomes infinity, so the search ranks it worst.
  const auto cost = [&profile](std::span<const double> x) {
    double sum = 0;
    for (size_t rho = 2; rho < profile.size(); ++rho) {
      const double difference = profile[rho] - x[0] * WholePower(x[1], static_cast<int32_t>(rho));
      sum += difference * difference;
    }
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
  };
  // A spectrum's fall-off q is positive. Started at q = -1 the search settles on a near-zero fit
  // with a negative q whose non-integral powers are not numbers; from q = 1 it finds the decay.
  double point[2] = {1, 1};
  PatternSearch(point, {.target = -1.7e308, .minStep = 0, .maxEvaluations = 10000, .step = 0.1}, cost);
  fit.a0 = point[0];
  fit.q = point[1];
}

}  // namespace

TMatrix EstimateKernelSpectrum(const TMatrix& observed, bool quadMirror, TSpectrumFit* fit) {
  // Example: a 300 x 200 image gives w = 512, and with quadMirror the spectrum is 1024 x 1024.
  const auto w = static_cast<int32_t>(NextPowerOfTwo(std::max(observed.Width(), observed.Height())));
  const TMatrix square = ExtendedSquare(observed, w, quadMirror);
  TComplexMap spectrum;
  if (quadMirror)
    spectrum = FourMirrors(square);
  else
    spectrum.Assign(square);
  const int32_t n = spectrum.Width();
  const int32_t c = n / 2;
  // The centred transform puts the zero frequency at (c, c), which both RadialProfile and the
  // distance division below assume.
  spectrum.FFT2D(true, kFourierForward);
  TFloatMap amplitude;
  amplitude.FromComplex(spectrum, kPartAmplitude);
  TSpectrumFit found;
  found.profile = RadialProfile(amplitude, c);
  FitFallOff(found);
  // The negated test also rejects a NaN q.
  if (!(found.q > 0)) throw Exception("Unable to estimate the filter spectrum");
  TMatrix result(n, n);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x)
      result.ElementAt(x, y) = amplitude.ElementAt(x, y) / std::pow(found.q, std::hypot(x - c, y - c));
  result.ElementAt(c, c) = 0;
  // The fit is written only when the estimate succeeds.
  if (fit != nullptr) *fit = std::move(found);
  return result;
}

void KernelFromSpectrum(const TMatrix& spectrum, TMatrix& kernel, double scaling, double detail) {
  TComplexMap transform;
  transform.Assign(spectrum);
  transform.FFT2D(true, kFourierInverse);
  TFloatMap psf;
  psf.FromComplex(transform, kPartAmplitude);
  const int32_t rows = kernel.Rows();
  const int32_t cols = kernel.Cols();
  // Example: a 7 x 7 kernel has its centre at (3, 3), and a 6-wide kernel has its centre at column
  // 3.
  const int32_t centreX = cols / 2;
  const int32_t centreY = rows / 2;
  // Example: detail 10 gives threshold 0.1. Each pass that leaves only the centre multiplies it by
  // 0.9, down to about 0.0135 in the twentieth pass.
  double threshold = 1 / detail;
  int32_t left = centreX, right = centreX, top = centreY, bottom = centreY;
  for (int32_t pass = 0; pass < 20; ++pass) {
    kernel.ClearElements();
    // The map is placed at the centre and one width and/or one height before it, so its periodic
    // copies surround (centreX, centreY).
    kernel.PlaceMap(psf, centreX, centreY);
    kernel.PlaceMap(psf, centreX - psf.Width(), centreY);
    kernel.PlaceMap(psf, centreX, centreY - psf.Height());
    kernel.PlaceMap(psf, centreX - psf.Width(), centreY - psf.Height());
    const double largest = kernel.MaxElement();
    // The bounds restart at the centre in each pass, so the box always contains the centre.
    left = right = centreX;
    top = bottom = centreY;
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) {
        double& v = kernel.ElementAt(x, y);
        if (v < largest * threshold) {
          v = 0;
          continue;
        }
        // Example: an element at distance 5 with scaling 0.2 is doubled, but it is capped at the
        // largest element.
        v = std::min(v * (std::hypot(x - centreX, y - centreY) * scaling + 1), largest);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (left != right || top != bottom) break;
    threshold *= 0.9;
  }
  // The box holds the surviving elements. If all 20 passes fail, only the centre remains, and
  // BlindRestorationFilter rejects that single element.
  std::unique_ptr<TMatrix> box = kernel.SubMatrix(top + 1, bottom + 1, left + 1, right + 1);
  kernel.MoveFrom(*box);
  kernel.Normalize();
}

TRestorationFilter BlindRestorationFilter(const TMatrix& spectrum, const TRestorationSettings& settings) {
  TRestorationFilter filter;
  filter.first.SetSize(std::max(1, settings.rows), std::max(1, settings.columns));
  // The scaling arrives in percent: 50 becomes 0.5.
  KernelFromSpectrum(spectrum, filter.first, settings.scaling / 100, settings.details);
  if (filter.first.Count() <= 1)
    throw Exception("Unable to estimate appropriate filter.\nTry increasing detail level.");
  return filter;
}

}  // namespace pixtrel

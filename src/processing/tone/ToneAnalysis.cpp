/*
 * Picks tone settings from a histogram by exhaustive search. BestGamma builds the equalising table
 * once, then scores each candidate gamma table against it and keeps the strictly smallest
 * distance. BestThreshold tries every interior split and adds the variances of the two classes on
 * either side.
 */
#include "processing/tone/ToneAnalysis.h"

#include <algorithm>

#include "processing/tone/ToneMaps.h"

namespace pixtrel {

namespace {

constexpr int32_t kGammaSteps = 512;
constexpr double kEmptyClassVariance = 1e50;

int64_t SquaredDistance(const TLut& a, const TLut& b) {
  int64_t sum = 0;
  for (size_t i = 0; i < 256; ++i) {
    const int64_t d = int64_t{a[i]} - b[i];
    sum += d * d;
  }
  return sum;
}

// Population variance of the levels First..Last weighted by their counts.
double ClassVariance(const THistogram& histogram, int32_t first, int32_t last) {
  double count = 0, sum = 0;
  for (int32_t level = first; level <= last; ++level) {
    const double bin = static_cast<double>(histogram.Bins[static_cast<size_t>(level)]);
    count += bin;
    sum += bin * level;
  }
  // An empty side gets kEmptyClassVariance instead of a division by zero, so any split that fills
  // both sides beats it.
  if (count == 0) return kEmptyClassVariance;
  const double mean = sum / count;
  double squares = 0;
  for (int32_t level = first; level <= last; ++level) {
    const double d = level - mean;
    squares += static_cast<double>(histogram.Bins[static_cast<size_t>(level)]) * d * d;
  }
  return squares / count;
}

}  // namespace

double BestGamma(const THistogram& histogram, double high, double low) {
  TLut equalised, candidate;
  EqualizeMap(equalised, histogram, 256);
  double best = low;
  int64_t bestDistance = INT64_MAX;
  for (int32_t k = 0; k < kGammaSteps; ++k) {
    // k = 0 gives Low and k = 511 gives High; with the defaults 0.6 and 2.5 the step is 1.9 / 511,
    // about 0.0037.
    const double gamma = low + k * (high - low) / (kGammaSteps - 1);
    GammaMap(candidate, gamma);
    const int64_t distance = SquaredDistance(equalised, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = gamma;
    }
  }
  return best;
}

int32_t BestThreshold(const THistogram& histogram, int32_t first, int32_t last) {
  // Bounds outside 0..255 are pulled onto the bins before any split is tried.
  first = std::max(first, 0);
  last = std::min(last, 255);
  int32_t best = 127;
  double bestSum = 0;
  bool found = false;
  for (int32_t split = first + 1; split <= last - 1; ++split) {
    // The split level itself is counted in both classes.
    const double sum = ClassVariance(histogram, first, split) + ClassVariance(histogram, split, last);
    if (!found || sum < bestSum) {
      found = true;
      bestSum = sum;
      best = split;
    }
  }
  return best;
}

}  // namespace pixtrel

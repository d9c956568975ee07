#include "processing/geometry/Deskew.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/geometry/DominantColor.h"

namespace pixtrel {

namespace {

constexpr double kStepRadians = 0.5 * std::numbers::pi / 180;

double CandidateAngle(int32_t k) { return k * kStepRadians; }

// Row offset of sample i along a line that descends Drop rows over Length samples, for a line
// starting on an even and on an odd row: round(s + t) with ties to even depends on the parity
// of s only, so two tables serve every start row.
struct TLineOffsets {
  std::vector<int32_t> fromEven, fromOdd;
};

TLineOffsets LineOffsets(int32_t length, int32_t drop) {
  TLineOffsets offsets{std::vector<int32_t>(static_cast<size_t>(length)),
                       std::vector<int32_t>(static_cast<size_t>(length))};
  for (int32_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) * drop / length;
    offsets.fromEven[static_cast<size_t>(i)] = static_cast<int32_t>(std::nearbyint(t));
    offsets.fromOdd[static_cast<size_t>(i)] = static_cast<int32_t>(std::nearbyint(1 + t)) - 1;
  }
  return offsets;
}

double PopulationVariance(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return squares / static_cast<double>(values.size());
}

}  // namespace

double DeskewScore(const TLinearBitmap& bitmap, double angle) {
  const int32_t height = bitmap.Height();
  const int32_t length = bitmap.Width() * bitmap.PixelSize();
  const int32_t drop = static_cast<int32_t>(std::nearbyint(std::tan(angle) * bitmap.Width()));
  const int32_t half = -drop / 2;
  const TLineOffsets offsets = LineOffsets(length, drop);
  std::vector<const uint8_t*> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = bitmap.Row(y);

  std::vector<double> means;
  for (int32_t start = std::min(half, 0); start <= std::max(half, 0) + height - 1; ++start) {
    const std::vector<int32_t>& offset = (start % 2 == 0) ? offsets.fromEven : offsets.fromOdd;
    uint64_t sum = 0;
    int64_t count = 0;
    for (int32_t i = 0; i < length; ++i) {
      const int32_t row = start + offset[static_cast<size_t>(i)];
      if (row < 0 || row >= height) continue;
      sum += rows[static_cast<size_t>(row)][i];
      ++count;
    }
    if (count > 0) means.push_back(static_cast<double>(sum) / static_cast<double>(count));
  }
  return PopulationVariance(means);
}

double FindSkewAngle(const TLinearBitmap& bitmap) {
  std::array<double, 2 * kDeskewSteps + 1> scores{};
  ParallelFor(-kDeskewSteps, kDeskewSteps, [&](int32_t k) {
    scores[static_cast<size_t>(k + kDeskewSteps)] = DeskewScore(bitmap, CandidateAngle(k));
  });
  // Only a strictly higher score displaces the best so far, and the candidates are visited by
  // growing |k|: equal scores keep the smaller slant whatever order the threads finished in.
  double bestScore = 0;
  int32_t best = 0;
  for (int32_t magnitude = 0; magnitude <= kDeskewSteps; ++magnitude)
    for (int32_t k : {magnitude, -magnitude}) {
      const double score = scores[static_cast<size_t>(k + kDeskewSteps)];
      if (score > bestScore) {
        bestScore = score;
        best = k;
      }
    }
  return CandidateAngle(best);
}

double DeskewBitmap(TLinearBitmap& bitmap, int64_t background, double gamma) {
  if (!bitmap.HasImage() || static_cast<int64_t>(bitmap.Width()) * bitmap.PixelSize() * bitmap.Height() < 3) return 0;
  const double angle = FindSkewAngle(bitmap);
  if (angle != 0) {
    const TColor color = background < 0 ? DominantColor(bitmap) : static_cast<TColor>(background);
    RotateBitmap(bitmap, color, gamma, angle);
  }
  ProgressUpdate(100);
  return angle;
}

}  // namespace pixtrel

#include "processing/color/PrincipalComponents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "maps/Eigen.h"
#include "processing/color/ColorPlanes.h"

namespace pixtrel {

namespace {

// Channel sums in integers, so that the result does not depend on the order of the pixels.
struct TChannelSums {
  int64_t Count = 0;
  std::array<int64_t, 3> Sum{};
  std::array<std::array<int64_t, 3>, 3> Product{};  // sum of x_i x_j
};

TChannelSums SumChannels(const TLinearBitmap& image) {
  TChannelSums sums;
  sums.Count = int64_t{image.Width()} * image.Height();
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* pixel = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, pixel += 3)
      for (int32_t i = 0; i < 3; ++i) {
        sums.Sum[i] += pixel[i];
        for (int32_t j = i; j < 3; ++j) sums.Product[i][j] += int64_t{pixel[i]} * pixel[j];
      }
  }
  return sums;
}

// Row Row of Matrix scaled so that its components of bytes fall in 0..255.
void ScaleRow(std::array<double, 4>& row) {
  double positive = 0, negative = 0;
  for (int32_t c = 0; c < 3; ++c) (row[c] > 0 ? positive : negative) += row[c];
  const double d = positive - negative;
  for (int32_t c = 0; c < 3; ++c) row[c] /= d;
  row[3] = -negative / d * 255;
}

TMatrix AsMatrix(const TColorMatrix& m) {
  TMatrix result(4, 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) result.Set(r + 1, c + 1, m[r][c]);
  return result;
}

}  // namespace

TMatrix ChannelCorrelation(const TLinearBitmap& image) {
  RequireBgr24(image);
  const TChannelSums sums = SumChannels(image);
  const double n = static_cast<double>(sums.Count);
  std::array<double, 3> mean{}, deviation{};
  for (int32_t i = 0; i < 3; ++i) {
    mean[i] = sums.Sum[i] / n;
    deviation[i] = std::sqrt(std::max(0.0, sums.Product[i][i] / n - mean[i] * mean[i]));
  }
  TMatrix correlation(3, 3);
  for (int32_t i = 0; i < 3; ++i) {
    correlation.Set(i + 1, i + 1, 1);
    for (int32_t j = i + 1; j < 3; ++j) {
      // A constant channel has no correlation with anything: 0 rather than 0 / 0.
      const double denominator = n * deviation[i] * deviation[j];
      const double r =
          denominator > 0
              ? (static_cast<double>(sums.Product[i][j]) - mean[i] * static_cast<double>(sums.Sum[j])) / denominator
              : 0.0;
      correlation.Set(i + 1, j + 1, r);
      correlation.Set(j + 1, i + 1, r);
    }
  }
  return correlation;
}

void PrincipalComponents(const TLinearBitmap& image, bool scale, std::array<double, 3>& shares, TColorMatrix& matrix,
                         const TMatrixDisplay& show) {
  const TMatrix correlation = ChannelCorrelation(image);
  TMatrix vectors;
  TVector values;
  Eigen(correlation, vectors, values);
  const double total = values.Get(1) + values.Get(2) + values.Get(3);
  matrix = RGBMatrix;
  for (int32_t i = 0; i < 3; ++i) {
    shares[i] = values.Get(i + 1) / total;
    // Eigenvector i holds blue, green, red coefficients (the correlation's order); the matrix
    // columns are red, green, blue.
    for (int32_t channel = 0; channel < 3; ++channel) matrix[i][2 - channel] = vectors.Get(channel + 1, i + 1);
    if (scale) ScaleRow(matrix[i]);
  }
  if (show) {
    show(correlation, "Covariance");
    show(AsMatrix(matrix), "T");
  }
}

}  // namespace pixtrel

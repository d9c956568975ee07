#include "processing/resize/BilinearResize.h"

#include <optional>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "processing/geometry/RowPointers.h"
#include "processing/resize/GammaTable.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// The four weights of a destination pixel, in the order of the sum.
struct TWeights {
  double topLeft, topRight, bottomLeft, bottomRight;
};

TWeights Weights(double fx, double fy) { return {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy}; }

template <typename Sample, int32_t Channels>
void PlainRow(const Sample* top, const Sample* bottom, const std::vector<TAxisSample>& columns, double fy,
              Sample* out) {
  for (const TAxisSample& column : columns) {
    const TWeights w = Weights(column.fraction, fy);
    const int32_t left = column.lower * Channels, right = column.upper * Channels;
    for (int32_t c = 0; c < Channels; ++c, ++out) {
      const double value = w.topLeft * top[left + c] + w.topRight * top[right + c] + w.bottomLeft * bottom[left + c] +
                           w.bottomRight * bottom[right + c];
      *out = static_cast<Sample>(RoundHalfEvenNonNegative(value));
    }
  }
}

template <int32_t Channels>
void GammaRow(const uint8_t* top, const uint8_t* bottom, const std::vector<TAxisSample>& columns, double fy,
              const TGammaTable& gamma, uint8_t* out) {
  for (const TAxisSample& column : columns) {
    const TWeights w = Weights(column.fraction, fy);
    const int32_t left = column.lower * Channels, right = column.upper * Channels;
    for (int32_t c = 0; c < Channels; ++c, ++out) {
      const double value = w.topLeft * gamma.ToLinear(top[left + c]) + w.topRight * gamma.ToLinear(top[right + c]) +
                           w.bottomLeft * gamma.ToLinear(bottom[left + c]) +
                           w.bottomRight * gamma.ToLinear(bottom[right + c]);
      *out = gamma.FromLinear(value);
    }
  }
}

}  // namespace

TSamplePositions BilinearSamplePositions(int32_t sourceLength, int32_t destLength) {
  if (destLength <= 1) return {0.5, 0};
  const double n = sourceLength, m = destLength;
  if (sourceLength <= destLength) return {0, (n - 1) / (m - 1)};
  const double d = m / n;
  if (d >= 0.5) return {1 - d, (n - 1 - 2 * (1 - d)) / (m - 1)};
  return {0.5, (n - 2) / (m - 1)};
}

std::vector<TAxisSample> BilinearAxisSamples(int32_t sourceLength, int32_t destLength) {
  const TSamplePositions positions = BilinearSamplePositions(sourceLength, destLength);
  std::vector<TAxisSample> samples(static_cast<size_t>(destLength));
  for (int32_t i = 0; i < destLength; ++i) {
    const double position = positions.start + i * positions.step;
    const int32_t index = static_cast<int32_t>(position);  // trunc; positions are never negative
    if (index >= sourceLength - 1)
      samples[static_cast<size_t>(i)] = {sourceLength - 1, sourceLength - 1, 0};
    else
      samples[static_cast<size_t>(i)] = {index, index + 1, position - index};
  }
  return samples;
}

void BilinearResize(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  const TPixelFormat format = source.PixelFormat();
  const bool supported =
      gamma == 1 ? format == TPixelFormat::Indexed8 || format == TPixelFormat::Gray16 || format == TPixelFormat::Bgr24
                 : format == TPixelFormat::Indexed8 || format == TPixelFormat::Bgr24;
  if (!supported || !source.HasImage() || !dest.HasImage() || dest.PixelFormat() != format)
    throw ELinearBitmap("Unsupported pixel format");
  std::optional<TGammaTable> table;
  if (gamma != 1) table.emplace(gamma);
  const std::vector<TAxisSample> columns = BilinearAxisSamples(source.Width(), dest.Width());
  const std::vector<TAxisSample> rowSamples = BilinearAxisSamples(source.Height(), dest.Height());
  const std::vector<const uint8_t*> rows = RowPointers(source);
  ForEachDestRow(
      dest, 0, dest.Height() - 1,
      [&](int32_t y) {
        const TAxisSample& row = rowSamples[static_cast<size_t>(y)];
        const uint8_t* top = rows[static_cast<size_t>(row.lower)];
        const uint8_t* bottom = rows[static_cast<size_t>(row.upper)];
        uint8_t* out = dest.Row(y);
        if (table) {
          (format == TPixelFormat::Bgr24 ? GammaRow<3> : GammaRow<1>)(top, bottom, columns, row.fraction, *table, out);
        } else if (format == TPixelFormat::Gray16) {
          PlainRow<uint16_t, 1>(reinterpret_cast<const uint16_t*>(top), reinterpret_cast<const uint16_t*>(bottom),
                                columns, row.fraction, reinterpret_cast<uint16_t*>(out));
        } else {
          (format == TPixelFormat::Bgr24 ? PlainRow<uint8_t, 3> : PlainRow<uint8_t, 1>)(top, bottom, columns,
                                                                                        row.fraction, out);
        }
      },
      64);
}

}  // namespace pixtrel

#include "processing/resize/BilinearResize.h"

#include <optional>
#include <span>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "image/GammaTable.h"
#include "image/RowPointers.h"
#include "processing/resize/BilinearRowsAvx2.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// The four weights of a destination pixel, in the order of the sum.
struct TWeights {
  double topLeft, topRight, bottomLeft, bottomRight;
};

TWeights Weights(double fx, double fy) { return {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy}; }

// Columns From .. To - 1 of a row, Out pointing at column From.
template <typename Sample, int32_t Channels>
void PlainRow(const Sample* top, const Sample* bottom, const TAxisSample* from, const TAxisSample* to, double fy,
              Sample* out) {
  for (const TAxisSample& column : std::span(from, to)) {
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
void GammaRow(const uint8_t* top, const uint8_t* bottom, const TAxisSample* from, const TAxisSample* to, double fy,
              const TGammaTable* gamma, uint8_t* out) {
  for (const TAxisSample& column : std::span(from, to)) {
    const TWeights w = Weights(column.fraction, fy);
    const int32_t left = column.lower * Channels, right = column.upper * Channels;
    for (int32_t c = 0; c < Channels; ++c, ++out) {
      const double value = w.topLeft * gamma->ToLinear(top[left + c]) + w.topRight * gamma->ToLinear(top[right + c]) +
                           w.bottomLeft * gamma->ToLinear(bottom[left + c]) +
                           w.bottomRight * gamma->ToLinear(bottom[right + c]);
      *out = gamma->FromLinear(value);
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

namespace {

// One 8-bit row: the leading VectorColumns columns in vector lanes (plain values only), the rest
// one pixel at a time.
void EightBitRow(const uint8_t* top, const uint8_t* bottom, const std::vector<TAxisSample>& columns,
                 int32_t vectorColumns, double fy, int32_t channels, const TGammaTable* gamma, uint8_t* out) {
  const TAxisSample* first = columns.data();
  const TAxisSample* end = first + columns.size();
  if (vectorColumns > 0) {
    (channels == 3 ? BilinearColorRowAvx2 : BilinearGrayRowAvx2)(top, bottom, first, vectorColumns, fy, out);
    first += vectorColumns;
    out += vectorColumns * channels;
  }
  if (gamma)
    (channels == 3 ? GammaRow<3> : GammaRow<1>)(top, bottom, first, end, fy, gamma, out);
  else
    (channels == 3 ? PlainRow<uint8_t, 3> : PlainRow<uint8_t, 1>)(top, bottom, first, end, fy, out);
}

void Resize(const TLinearBitmap& source, TLinearBitmap& dest, double gamma, bool useVectors) {
  const TPixelFormat format = source.PixelFormat();
  const bool supported =
      gamma == 1 ? format == TPixelFormat::Indexed8 || format == TPixelFormat::Gray16 || format == TPixelFormat::Bgr24
                 : format == TPixelFormat::Indexed8 || format == TPixelFormat::Bgr24;
  if (!supported || !source.HasImage() || !dest.HasImage() || dest.PixelFormat() != format)
    RaiseUnsupportedPixelFormat();
  std::optional<TGammaTable> table;
  if (gamma != 1) table.emplace(gamma);
  const TGammaTable* gammaTable = table ? &*table : nullptr;
  const std::vector<TAxisSample> columns = BilinearAxisSamples(source.Width(), dest.Width());
  const std::vector<TAxisSample> rowSamples = BilinearAxisSamples(source.Height(), dest.Height());
  const std::vector<const uint8_t*> rows = RowPointers(source);
  const int32_t channels = source.PixelSize();
  int32_t vectorColumns = 0;
  if (useVectors && HasBilinearRowsAvx2() && format != TPixelFormat::Gray16 && !table)
    vectorColumns = channels == 3 ? ColorRowVectorColumns(columns, source.Width()) : dest.Width() / 4 * 4;
  ForEachDestRow(
      dest, 0, dest.Height() - 1,
      [&](int32_t y) {
        const TAxisSample& row = rowSamples[static_cast<size_t>(y)];
        const uint8_t* top = rows[static_cast<size_t>(row.lower)];
        const uint8_t* bottom = rows[static_cast<size_t>(row.upper)];
        uint8_t* out = dest.Row(y);
        if (format == TPixelFormat::Gray16) {
          const TAxisSample* first = columns.data();
          PlainRow<uint16_t, 1>(reinterpret_cast<const uint16_t*>(top), reinterpret_cast<const uint16_t*>(bottom),
                                first, first + columns.size(), row.fraction, reinterpret_cast<uint16_t*>(out));
        } else {
          EightBitRow(top, bottom, columns, vectorColumns, row.fraction, channels, gammaTable, out);
        }
      },
      64);
}

}  // namespace

void BilinearResize(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  Resize(source, dest, gamma, true);
}

void BilinearResizeScalar(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  Resize(source, dest, gamma, false);
}

}  // namespace pixtrel

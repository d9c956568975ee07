#include "processing/resize/BilinearResize.h"

#include <algorithm>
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

// The weighted sum of one channel, Left and Right being the byte (or sample) offsets of its two
// columns in the rows.
template <typename Sample>
double PlainSum(const Sample* top, const Sample* bottom, int32_t left, int32_t right, const TWeights& w) {
  return w.topLeft * top[left] + w.topRight * top[right] + w.bottomLeft * bottom[left] + w.bottomRight * bottom[right];
}

// Columns From .. To - 1 of a row, Out pointing at column From.
template <typename Sample, int32_t Channels>
void PlainRow(const Sample* top, const Sample* bottom, const TAxisSample* from, const TAxisSample* to, double fy,
              Sample* out) {
  for (const TAxisSample& column : std::span(from, to)) {
    const TWeights w = Weights(column.fraction, fy);
    const int32_t left = column.lower * Channels, right = column.upper * Channels;
    for (int32_t c = 0; c < Channels; ++c, ++out)
      *out = static_cast<Sample>(RoundHalfEvenNonNegative(PlainSum(top, bottom, left + c, right + c, w)));
  }
}

// The same sum of linear values, compressed to a byte.
uint8_t GammaValue(const uint8_t* top, const uint8_t* bottom, int32_t left, int32_t right, const TWeights& w,
                   const TGammaTable& gamma) {
  return gamma.FromLinear(w.topLeft * gamma.ToLinear(top[left]) + w.topRight * gamma.ToLinear(top[right]) +
                          w.bottomLeft * gamma.ToLinear(bottom[left]) + w.bottomRight * gamma.ToLinear(bottom[right]));
}

template <int32_t Channels>
void GammaRow(const uint8_t* top, const uint8_t* bottom, const TAxisSample* from, const TAxisSample* to, double fy,
              const TGammaTable* gamma, uint8_t* out) {
  for (const TAxisSample& column : std::span(from, to)) {
    const TWeights w = Weights(column.fraction, fy);
    const int32_t left = column.lower * Channels, right = column.upper * Channels;
    for (int32_t c = 0; c < Channels; ++c, ++out) *out = GammaValue(top, bottom, left + c, right + c, w, *gamma);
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

// What every row of one resize shares.
struct TResizeRows {
  const std::vector<const uint8_t*>& sourceRows;
  const std::vector<TAxisSample>& columns;
  const std::vector<TAxisSample>& rowSamples;
  int32_t channels;
  const TGammaTable* gamma;  // null at gamma 1
};

// The source rows of one resize interpolated across by the vector plan (as linear values with
// gamma), the last two kept.
class TAcrossRows {
public:
  TAcrossRows(const TBilinearVectorPlan& plan, const TResizeRows& rows) : plan_(plan), rows_(rows) {
    for (std::vector<float>& slot : slots_) slot.resize(static_cast<size_t>(plan.ValueCount()));
  }

  // Source row Row interpolated across, without replacing the one of row Keep.
  const float* Row(int32_t row, int32_t keep) {
    for (size_t slot = 0; slot < 2; ++slot)
      if (rowIndex_[slot] == row) return slots_[slot].data();
    const size_t slot = rowIndex_[0] == keep ? 1 : 0;
    Interpolate(rows_.sourceRows[static_cast<size_t>(row)], slots_[slot].data());
    rowIndex_[slot] = row;
    return slots_[slot].data();
  }

private:
  void Interpolate(const uint8_t* sourceRow, float* across) {
    if (rows_.gamma)
      BilinearAcrossLinearAvx2(plan_, sourceRow, rows_.gamma->ToLinearTable(), across);
    else
      BilinearAcrossAvx2(plan_, sourceRow, across);
  }

  const TBilinearVectorPlan& plan_;
  const TResizeRows& rows_;
  std::vector<float> slots_[2];
  int32_t rowIndex_[2] = {-1, -1};
};

// One value the scalar way, for the values the lanes leave uncertain.
uint8_t ScalarValue(const TResizeRows& rows, const uint8_t* top, const uint8_t* bottom, double fy, int32_t value) {
  const TAxisSample& column = rows.columns[static_cast<size_t>(value / rows.channels)];
  const int32_t channel = value % rows.channels;
  const int32_t left = column.lower * rows.channels + channel, right = column.upper * rows.channels + channel;
  const TWeights w = Weights(column.fraction, fy);
  if (rows.gamma) return GammaValue(top, bottom, left, right, w, *rows.gamma);
  return static_cast<uint8_t>(RoundHalfEvenNonNegative(PlainSum(top, bottom, left, right, w)));
}

// The 8-bit rows First .. Last in vector lanes where the plan covers them, the rest of each row
// and the values whose bytes the lanes leave uncertain the scalar way.
void VectorRows(const TResizeRows& rows, const TBilinearVectorPlan& plan, TLinearBitmap& dest, int32_t first,
                int32_t last) {
  TAcrossRows across(plan, rows);
  std::vector<int32_t> uncertain;
  const int32_t channels = rows.channels;
  const TAxisSample* restFirst = rows.columns.data() + plan.ValueCount() / channels;
  const TAxisSample* end = rows.columns.data() + rows.columns.size();
  for (int32_t y = first; y <= last; ++y) {
    const TAxisSample& row = rows.rowSamples[static_cast<size_t>(y)];
    const uint8_t* top = rows.sourceRows[static_cast<size_t>(row.lower)];
    const uint8_t* bottom = rows.sourceRows[static_cast<size_t>(row.upper)];
    uint8_t* out = dest.Row(y);
    uncertain.clear();
    const float* topAcross = across.Row(row.lower, row.upper);
    const float* bottomAcross = across.Row(row.upper, row.lower);
    if (rows.gamma)
      BilinearDownGammaAvx2(plan, topAcross, bottomAcross, row.fraction, *rows.gamma, out, uncertain);
    else
      BilinearDownAvx2(plan, topAcross, bottomAcross, row.fraction, out, uncertain);
    for (const int32_t value : uncertain) out[value] = ScalarValue(rows, top, bottom, row.fraction, value);
    // The pixel the plan's last value falls in starts again from its first channel.
    uint8_t* rest = out + (restFirst - rows.columns.data()) * channels;
    if (rows.gamma)
      (channels == 3 ? GammaRow<3> : GammaRow<1>)(top, bottom, restFirst, end, row.fraction, rows.gamma, rest);
    else
      (channels == 3 ? PlainRow<uint8_t, 3> : PlainRow<uint8_t, 1>)(top, bottom, restFirst, end, row.fraction, rest);
  }
}

// Rows of one destination block processed in order, so that each source row is interpolated
// across once.
constexpr int32_t kVectorBlockRows = 32;

// One row of every other kind: 16-bit, or without AVX2.
void ScalarRow(const TResizeRows& rows, int32_t y, bool sixteenBit, uint8_t* out) {
  const TAxisSample& row = rows.rowSamples[static_cast<size_t>(y)];
  const uint8_t* top = rows.sourceRows[static_cast<size_t>(row.lower)];
  const uint8_t* bottom = rows.sourceRows[static_cast<size_t>(row.upper)];
  const TAxisSample* first = rows.columns.data();
  const TAxisSample* end = first + rows.columns.size();
  if (sixteenBit)
    PlainRow<uint16_t, 1>(reinterpret_cast<const uint16_t*>(top), reinterpret_cast<const uint16_t*>(bottom), first, end,
                          row.fraction, reinterpret_cast<uint16_t*>(out));
  else if (rows.gamma)
    (rows.channels == 3 ? GammaRow<3> : GammaRow<1>)(top, bottom, first, end, row.fraction, rows.gamma, out);
  else
    (rows.channels == 3 ? PlainRow<uint8_t, 3> : PlainRow<uint8_t, 1>)(top, bottom, first, end, row.fraction, out);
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
  const std::vector<TAxisSample> columns = BilinearAxisSamples(source.Width(), dest.Width());
  const std::vector<TAxisSample> rowSamples = BilinearAxisSamples(source.Height(), dest.Height());
  const std::vector<const uint8_t*> sourceRows = RowPointers(source);
  const TResizeRows rows{sourceRows, columns, rowSamples, source.PixelSize(), table ? &*table : nullptr};
  const bool sixteenBit = format == TPixelFormat::Gray16;
  if (useVectors && HasBilinearRowsAvx2() && !sixteenBit) {
    const TBilinearVectorPlan plan = MakeBilinearVectorPlan(columns, source.Width(), rows.channels);
    const int32_t blocks = (dest.Height() + kVectorBlockRows - 1) / kVectorBlockRows;
    ForEachDestRow(
        dest, 0, blocks - 1,
        [&](int32_t block) {
          const int32_t first = block * kVectorBlockRows;
          VectorRows(rows, plan, dest, first, std::min(first + kVectorBlockRows, dest.Height()) - 1);
        },
        1);
    return;
  }
  ForEachDestRow(
      dest, 0, dest.Height() - 1, [&](int32_t y) { ScalarRow(rows, y, sixteenBit, dest.Row(y)); }, 64);
}

}  // namespace

void BilinearResize(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  Resize(source, dest, gamma, true);
}

void BilinearResizeScalar(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  Resize(source, dest, gamma, false);
}

}  // namespace pixtrel

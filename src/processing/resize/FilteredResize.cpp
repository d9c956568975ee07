#include "processing/resize/FilteredResize.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/PixelRounding.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "processing/geometry/RowPointers.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/GammaTable.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// Columns resampled together: their samples share cache lines when gathered row by row.
constexpr int32_t kColumnGroup = 16;

// 8-bit samples to linear values and back, plain for Gamma = 1.
class TSampleCoding {
public:
  explicit TSampleCoding(double gamma) {
    if (gamma != 1) table_.emplace(gamma);
  }
  float ToLinear(uint8_t value) const { return table_ ? table_->ToLinear(value) : static_cast<float>(value); }
  uint8_t FromLinear(float value) const {
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return table_ ? table_->FromLinear(value) : static_cast<uint8_t>(RoundHalfEvenNonNegative(value));
  }

private:
  std::optional<TGammaTable> table_;
};

// One row through a filter with the channels side by side: each channel's sum runs over the
// taps in order, as the line resampler's does.
void FilterGreyRow(const uint8_t* in, int32_t width, const TSampleCoding& coding, const TLineFilterResampleData& filter,
                   float* out) {
  thread_local std::vector<float> linear;
  linear.resize(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) linear[static_cast<size_t>(x)] = coding.ToLinear(in[x]);
  for (int32_t x = 0; x < filter.OutputLength(); ++x) {
    float sum = 0;
    for (const TLineFilterResampleData::TTap& tap : filter.Taps(x))
      sum += tap.weight * linear[static_cast<size_t>(tap.index)];
    out[x] = std::clamp(sum, 0.0f, 255.0f);
  }
}

// Four single-precision lanes: blue, green, red and an unused one. Each lane does its own
// channel's arithmetic, so the sums are the scalar ones.
using TPixelLanes = float __attribute__((vector_size(16)));

void FilterColourRow(const uint8_t* in, int32_t width, const TSampleCoding& coding,
                     const TLineFilterResampleData& filter, float* out) {
  thread_local std::vector<TPixelLanes> linear;
  linear.resize(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x, in += 3)
    linear[static_cast<size_t>(x)] =
        TPixelLanes{coding.ToLinear(in[0]), coding.ToLinear(in[1]), coding.ToLinear(in[2]), 0};
  for (int32_t x = 0; x < filter.OutputLength(); ++x, out += 3) {
    TPixelLanes sums = {0, 0, 0, 0};
    for (const TLineFilterResampleData::TTap& tap : filter.Taps(x))
      sums += tap.weight * linear[static_cast<size_t>(tap.index)];
    for (int32_t c = 0; c < 3; ++c) out[c] = std::clamp(sums[c], 0.0f, 255.0f);
  }
}

// Every row of every channel resampled to the new width; the result has Height rows of
// NewWidth x Channels values, clamped to 0..255.
std::vector<float> ResampleRows(const TLinearBitmap& source, int32_t newWidth, const TSampleCoding& coding,
                                const TLineResampler& resampler) {
  const int32_t width = source.Width(), height = source.Height(), channels = source.PixelSize();
  const std::unique_ptr<TLineResampleData> data = resampler.Prepare(width, newWidth);
  const size_t rowLength = static_cast<size_t>(newWidth) * static_cast<size_t>(channels);
  std::vector<float> rows(rowLength * static_cast<size_t>(height));
  const std::vector<const uint8_t*> sourceRows = RowPointers(source);
  const auto* filter = dynamic_cast<const TLineFilterResampleData*>(data.get());
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        const uint8_t* in = sourceRows[static_cast<size_t>(y)];
        float* out = rows.data() + rowLength * static_cast<size_t>(y);
        if (filter) return (channels == 1 ? FilterGreyRow : FilterColourRow)(in, width, coding, *filter, out);
        std::vector<float> line(static_cast<size_t>(width)), resampled(static_cast<size_t>(newWidth));
        for (int32_t c = 0; c < channels; ++c) {
          for (int32_t x = 0; x < width; ++x) line[static_cast<size_t>(x)] = coding.ToLinear(in[x * channels + c]);
          data->ResampleLine(line.data(), resampled.data());
          for (int32_t x = 0; x < newWidth; ++x)
            out[x * channels + c] = std::clamp(resampled[static_cast<size_t>(x)], 0.0f, 255.0f);
        }
      },
      8);
  return rows;
}

// A filter resamples all columns at once a row at a time: destination row y accumulates the
// source rows of its taps in tap order, which is each column's own sum, in the same order.
void FilterColumns(const std::vector<float>& rows, const TLineFilterResampleData& filter, TLinearBitmap& dest,
                   const TSampleCoding& coding) {
  const size_t rowLength = static_cast<size_t>(dest.Width()) * static_cast<size_t>(dest.PixelSize());
  ForEachDestRow(
      dest, 0, dest.Height() - 1,
      [&](int32_t y) {
        thread_local std::vector<float> sums;
        sums.assign(rowLength, 0.0f);
        for (const TLineFilterResampleData::TTap& tap : filter.Taps(y)) {
          const float* in = rows.data() + static_cast<size_t>(tap.index) * rowLength;
          for (size_t i = 0; i < rowLength; ++i) sums[i] += tap.weight * in[i];
        }
        uint8_t* out = dest.Row(y);
        for (size_t i = 0; i < rowLength; ++i) out[i] = coding.FromLinear(sums[i]);
      },
      4);
}

// Every column of Rows (Height rows of RowLength values) resampled to the new height and
// written to Dest as bytes.
void ResampleColumns(const std::vector<float>& rows, int32_t height, TLinearBitmap& dest, const TSampleCoding& coding,
                     const TLineResampler& resampler) {
  const int32_t newHeight = dest.Height();
  const int32_t rowLength = dest.Width() * dest.PixelSize();
  const std::unique_ptr<TLineResampleData> data = resampler.Prepare(height, newHeight);
  if (const auto* filter = dynamic_cast<const TLineFilterResampleData*>(data.get()))
    return FilterColumns(rows, *filter, dest, coding);
  const int32_t groups = (rowLength + kColumnGroup - 1) / kColumnGroup;
  ForEachDestRow(
      dest, 0, groups - 1,
      [&](int32_t group) {
        const int32_t first = group * kColumnGroup, count = std::min(kColumnGroup, rowLength - first);
        std::vector<float> columns(static_cast<size_t>(kColumnGroup) * static_cast<size_t>(height));
        std::vector<float> resampled(static_cast<size_t>(kColumnGroup) * static_cast<size_t>(newHeight));
        for (int32_t y = 0; y < height; ++y) {
          const float* in = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rowLength) + first;
          for (int32_t i = 0; i < count; ++i) columns[static_cast<size_t>(i * height + y)] = in[i];
        }
        for (int32_t i = 0; i < count; ++i)
          data->ResampleLine(columns.data() + static_cast<size_t>(i * height),
                             resampled.data() + static_cast<size_t>(i * newHeight));
        for (int32_t y = 0; y < newHeight; ++y) {
          uint8_t* out = dest.Row(y) + first;
          for (int32_t i = 0; i < count; ++i)
            out[i] = coding.FromLinear(resampled[static_cast<size_t>(i * newHeight + y)]);
        }
      },
      1);
}

}  // namespace

void FilteredResize(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest,
                    const TLineResampler& resampler) {
  RequireGreyOrColour(source);
  if (newWidth < 1 || newHeight < 1) {
    dest.Release();
    return;
  }
  const TSampleCoding coding(gamma);
  ProgressUpdate(0);
  const std::vector<float> rows = ResampleRows(source, newWidth, coding, resampler);
  ProgressUpdate(50);
  AllocateLike(source, dest, newWidth, newHeight);
  ResampleColumns(rows, source.Height(), dest, coding, resampler);
  ProgressUpdate(100);
}

void FilteredResizeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma,
                           const TLineResampler& resampler) {
  TLinearBitmap resized;
  FilteredResize(bitmap, newWidth, newHeight, gamma, resized, resampler);
  bitmap.MoveFrom(resized);
}

}  // namespace pixtrel

/*
 * Resizes an 8-bit grey or colour bitmap separably in linear light, using one prepared line
 * resampler per direction. When both prepared objects are tap filters, FilterBands runs both
 * passes together. Otherwise ResampleRows resamples every row into a float buffer of Height rows,
 * and ResampleColumns resamples that buffer's sample columns to the new height and encodes them as
 * bytes into Dest. One TSampleCoding serves both passes, so the decoding in the first pass matches
 * the encoding in the second.
 */
#include "processing/resize/FilteredResize.h"

#include <algorithm>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "image/RowPointers.h"
#include "processing/resize/FilterBands.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/ResizeTarget.h"
#include "processing/resize/SampleCoding.h"

namespace pixtrel {

namespace {

// Columns resampled together: their samples share cache lines when gathered row by row.
constexpr int32_t kColumnGroup = 16;

// Every row of every channel resampled to the new width; the result has Height rows of
// NewWidth x Channels values, clamped to 0..255.
std::vector<float> ResampleRows(const TLinearBitmap& source, int32_t newWidth, const TSampleCoding& coding,
                                const TLineResampleData& data) {
  const int32_t width = source.Width(), height = source.Height(), channels = source.PixelSize();
  const size_t rowLength = static_cast<size_t>(newWidth) * static_cast<size_t>(channels);
  std::vector<float> rows(rowLength * static_cast<size_t>(height));
  const std::vector<const uint8_t*> sourceRows = RowPointers(source);
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        const uint8_t* in = sourceRows[static_cast<size_t>(y)];
        float* out = rows.data() + rowLength * static_cast<size_t>(y);
        // Each row's worker has its own buffers, so rows can run in parallel. Channels are taken
        // out of the interleaved row one at a time.
        std::vector<float> line(static_cast<size_t>(width)), resampled(static_cast<size_t>(newWidth));
        for (int32_t c = 0; c < channels; ++c) {
          for (int32_t x = 0; x < width; ++x) line[static_cast<size_t>(x)] = coding.ToLinear(in[x * channels + c]);
          data.ResampleLine(line.data(), resampled.data());
          // Clamping here keeps any overshoot from the row pass out of the column pass.
          for (int32_t x = 0; x < newWidth; ++x)
            out[x * channels + c] = std::clamp(resampled[static_cast<size_t>(x)], 0.0f, 255.0f);
        }
      },
      8);
  return rows;
}

// Every column of Rows (Height rows of RowLength values) resampled to the new height and
// written to Dest as bytes.
void ResampleColumns(const std::vector<float>& rows, int32_t height, TLinearBitmap& dest, const TSampleCoding& coding,
                     const TLineResampleData& data) {
  const int32_t newHeight = dest.Height();
  const int32_t rowLength = dest.Width() * dest.PixelSize();
  // Groups are made of sample columns, not pixel columns: a rowLength of 30 (10 colour pixels)
  // gives 2 groups, of 16 and 14.
  const int32_t groups = (rowLength + kColumnGroup - 1) / kColumnGroup;
  // The range here is group indices; ForEachDestRow only decides between serial and parallel
  // execution.
  ForEachDestRow(
      dest, 0, groups - 1,
      [&](int32_t group) {
        const int32_t first = group * kColumnGroup, count = std::min(kColumnGroup, rowLength - first);
        std::vector<float> columns(static_cast<size_t>(kColumnGroup) * static_cast<size_t>(height));
        std::vector<float> resampled(static_cast<size_t>(kColumnGroup) * static_cast<size_t>(newHeight));
        // Transposes the group's columns into contiguous lines, because ResampleLine reads
        // consecutive floats.
        for (int32_t y = 0; y < height; ++y) {
          const float* in = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rowLength) + first;
          for (int32_t i = 0; i < count; ++i) columns[static_cast<size_t>(i * height + y)] = in[i];
        }
        for (int32_t i = 0; i < count; ++i)
          data.ResampleLine(columns.data() + static_cast<size_t>(i * height),
                            resampled.data() + static_cast<size_t>(i * newHeight));
        // Each destination row gets the group's count bytes at its first column, read back from
        // the transposed results.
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
  // The format is checked before the size, so an unsupported bitmap raises even when the new size
  // is below 1.
  RequireGrayOrColor(source);
  if (newWidth < 1 || newHeight < 1) {
    dest.Release();
    return;
  }
  const TSampleCoding coding(gamma);
  ProgressUpdate(0);
  const std::unique_ptr<TLineResampleData> across = resampler.Prepare(source.Width(), newWidth);
  const std::unique_ptr<TLineResampleData> down = resampler.Prepare(source.Height(), newHeight);
  // Only tap data can be handed to FilterBands; any other prepared resampler takes the two-pass
  // path.
  const auto* acrossTaps = dynamic_cast<const TLineFilterResampleData*>(across.get());
  const auto* downTaps = dynamic_cast<const TLineFilterResampleData*>(down.get());
  if (acrossTaps && downTaps) {
    AllocateLike(source, dest, newWidth, newHeight);
    FilterBands(RowPointers(source), source.Width(), coding, *acrossTaps, *downTaps, dest);
    ProgressUpdate(100);
    return;
  }
  const std::vector<float> rows = ResampleRows(source, newWidth, coding, *across);
  ProgressUpdate(50);
  // Dest is allocated only after the row pass has finished reading Source.
  AllocateLike(source, dest, newWidth, newHeight);
  ResampleColumns(rows, source.Height(), dest, coding, *down);
  ProgressUpdate(100);
}

void FilteredResizeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma,
                           const TLineResampler& resampler) {
  TLinearBitmap resized;
  // Resizing into a separate bitmap leaves Bitmap untouched if FilteredResize throws; MoveFrom
  // then hands the result over.
  FilteredResize(bitmap, newWidth, newHeight, gamma, resized, resampler);
  bitmap.MoveFrom(resized);
}

}  // namespace pixtrel

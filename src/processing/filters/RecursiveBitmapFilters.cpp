#include "processing/filters/RecursiveBitmapFilters.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "base/PixelRounding.h"
#include "image/GammaTable.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "image/RowProgress.h"
#include "maps/FloatMap.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/filters/RecursiveLanes.h"
#include "processing/filters/FilterOutput.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// One byte channel of an image, filtered in place: Width x Height samples, Step bytes apart in
// rows Stride bytes apart.
struct TByteChannel {
  uint8_t* Pixels;
  ptrdiff_t Stride;
  int32_t Step;
  int32_t Width;
  int32_t Height;
  uint8_t* Row(int32_t y) const { return Pixels + y * Stride; }
};

// The maps a channel filter works in, kept from one channel to the next so that their pages are
// set up once per image: each channel is filtered with all cores, one after another.
struct TChannelMaps {
  TFloatMap Values;
  TLinearBitmap Rendered;
  std::vector<uint8_t> Samples;
};

using TChannelFilter = std::function<void(const TByteChannel& channel, TChannelMaps& maps)>;

// Runs Filter on the one channel of an 8-bit image or on the blue, green and red channels of a
// 24-bit image, in a new bitmap that is delivered only at the end. Progress: 2 at the start, up
// to 98 as the channels end, 100 when delivered (an aborted preview stops at one of these).
void FilterEachChannel(TLinearBitmap& source, TLinearBitmap* dest, const TChannelFilter& filter) {
  RequireByteImage(source);
  TLinearBitmap result(source);
  if (source.HasImage()) {
    ProgressUpdate(2);
    const int32_t channels = result.PixelSize();
    TRowProgress progress(channels, 2, 98);
    TChannelMaps maps;
    for (int32_t c = 0; c < channels; ++c) {
      filter({result.Row(0) + c, result.BytesPerLine(), channels, result.Width(), result.Height()}, maps);
      progress.StepDone();
    }
    ProgressUpdate(100);
  }
  DeliverFilterResult(result, source, dest);
}

// A channel's bytes as the values the smoothing works on and back: through the power curve of a
// gamma table and its inverse, or as they are.
class TSampleTransfer {
public:
  explicit TSampleTransfer(const TGammaTable* gamma) : gamma_(gamma) {}
  double Value(uint8_t byte) const { return gamma_ != nullptr ? gamma_->ToLinear(byte) : byte; }
  uint8_t Byte(double value) const { return gamma_ != nullptr ? gamma_->FromLinear(value) : ClampByteQuick(value); }

private:
  const TGammaTable* gamma_;
};

// Values := the channel's samples through Transfer, rows in parallel bands; After(First, Count)
// then runs on each band of rows while it is in the cache.
void ChannelToMap(const TByteChannel& channel, const TSampleTransfer& transfer, TFloatMap& values,
                  const std::function<void(int32_t first, int32_t count)>& after) {
  values.SetSize(channel.Width, channel.Height);
  ForEachBand(channel.Height, kLaneCount, [&](int32_t first, int32_t count) {
    for (int32_t y = first; y < first + count; ++y) {
      const uint8_t* bytes = channel.Row(y);
      double* row = values.RowAt(y);
      for (int32_t x = 0; x < channel.Width; ++x)
        row[x] = transfer.Value(bytes[static_cast<ptrdiff_t>(x) * channel.Step]);
    }
    if (after) after(first, count);
  });
}

// The smoothing of one channel in place, as Smooth (RecursiveFilters.h) does it on the map of the
// channel's values, in bands of lines: rows are smoothed as soon as they are values, columns
// turned back into bytes as soon as they are smoothed, each band while it is in the cache.
void SmoothChannel(const TByteChannel& channel, TFloatMap& values, int32_t direction, const TSampleTransfer& transfer,
                   double x) {
  const int32_t width = channel.Width, height = channel.Height;
  const bool smoothRows = x > 0 && FiltersRows(direction), smoothColumns = x > 0 && FiltersColumns(direction);
  const TPole<double> pole(direction == kBothDirections ? x / 4 : x / 2);
  auto toByte = [&](int32_t column, int32_t row, double value) {
    channel.Row(row)[static_cast<ptrdiff_t>(column) * channel.Step] = transfer.Byte(value);
  };
  ChannelToMap(channel, transfer, values, [&](int32_t first, int32_t count) {
    TRowLanes<double> lanes{};
    for (int32_t j = 0; j < count; ++j) lanes.Rows[j] = values.RowAt(first + j);
    if (smoothRows) SmoothLanes(lanes, {count, width}, pole);
    if (smoothColumns) return;
    for (int32_t j = 0; j < count; ++j)
      for (int32_t i = 0; i < width; ++i) toByte(i, first + j, lanes(i, j));
  });
  if (!smoothColumns) return;
  // Each band of columns is smoothed in a strip of its own, which stays in the cache: the map is
  // read once and never written back.
  ForEachBand(width, kLaneCount, [&](int32_t first, int32_t count) {
    const std::unique_ptr<double[]> strip(new double[static_cast<size_t>(height) * kLaneCount]);
    const TColumnLanes<double> lanes{strip.get(), kLaneCount};
    for (int32_t y = 0; y < height; ++y) std::copy_n(values.RowAt(y) + first, count, &lanes(y, 0));
    SmoothLanes(lanes, {count, height}, pole);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t j = 0; j < count; ++j) toByte(first + j, y, lanes(y, j));
  });
}

// The channel's samples in packed rows: its own bytes when they are contiguous, else copied
// into Buffer.
const uint8_t* ContiguousSamples(const TByteChannel& channel, std::vector<uint8_t>& buffer) {
  if (channel.Step == 1) return channel.Pixels;
  buffer.resize(static_cast<size_t>(channel.Width) * channel.Height);
  ForEachBand(channel.Height, kLaneCount, [&](int32_t first, int32_t count) {
    for (int32_t y = first; y < first + count; ++y) {
      const uint8_t* bytes = channel.Row(y);
      uint8_t* row = buffer.data() + static_cast<ptrdiff_t>(y) * channel.Width;
      for (int32_t x = 0; x < channel.Width; ++x) row[x] = bytes[static_cast<ptrdiff_t>(x) * channel.Step];
    }
  });
  return buffer.data();
}

// Renders Map linearly over Min ... Max into the channel's rows from FirstRow on.
void RenderInto(const TFloatMap& map, const TByteChannel& channel, int32_t firstRow, TLinearBitmap& rendered,
                double min, double max) {
  map.ToBitmap(rendered, kRenderLinear, max, min);
  for (int32_t y = 0; y < map.Height(); ++y) {
    const uint8_t* levels = rendered.Row(y);
    uint8_t* bytes = channel.Row(firstRow + y);
    for (int32_t x = 0; x < channel.Width; ++x) bytes[static_cast<ptrdiff_t>(x) * channel.Step] = levels[x];
  }
}

}  // namespace

void SmoothBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double gamma, double size) {
  const TGammaTable table(gamma);
  const TSampleTransfer transfer(gamma != 1 ? &table : nullptr);
  FilterEachChannel(source, dest, [&](const TByteChannel& channel, TChannelMaps& maps) {
    SmoothChannel(channel, maps.Values, direction, transfer, size);
  });
}

void HighpassBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, bool absoluteValue, double x) {
  if (!(x > 0)) {  // no strength: the range below would be empty
    RequireByteImage(source);
    TLinearBitmap copy(source);
    DeliverFilterResult(copy, source, dest);
    return;
  }
  const TSampleTransfer asTheyAre(nullptr);
  FilterEachChannel(source, dest, [&](const TByteChannel& channel, TChannelMaps& maps) {
    const double d = 10 * x * x / (x + 1);
    if (!absoluteValue && direction == kBothDirections) {  // the usual case, without a map of the samples
      const uint8_t* samples = ContiguousSamples(channel, maps.Samples);
      // Each band is rendered as it comes, on the thread that made it.
      return StreamHighPassSum(samples, channel.Step == 1 ? channel.Stride : channel.Width, channel.Width,
                               channel.Height, x, [&](int32_t first, const TFloatMap& sums) {
                                 TLinearBitmap rendered;
                                 RenderInto(sums, channel, first, rendered, -d, d);
                               });
    }
    ChannelToMap(channel, asTheyAre, maps.Values, nullptr);
    if (absoluteValue) {
      EdgeMagnitude(maps.Values, direction, nullptr, nullptr, x);
      return RenderInto(maps.Values, channel, 0, maps.Rendered, 0, x * 255 / (x + 1));
    }
    HighPass(maps.Values, direction, nullptr, nullptr, x);
    RenderInto(maps.Values, channel, 0, maps.Rendered, -d, d);
  });
}

}  // namespace pixtrel

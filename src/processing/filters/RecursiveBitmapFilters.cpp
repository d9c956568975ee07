#include "processing/filters/RecursiveBitmapFilters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "image/GammaTable.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "image/RowProgress.h"
#include "maps/FloatMap.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/filters/RecursiveLanes.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/ByteChannel.h"
#include "processing/filters/ChannelRendering.h"
#include "processing/filters/FilterOutput.h"
#include "processing/filters/RecursiveChannels.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// The maps a channel filter works in, kept from one channel to the next so that their pages are
// set up once per image: each channel is filtered with all cores, one after another.
struct TChannelMaps {
  TFloatMap Values;
};

using TChannelFilter = std::function<void(const TByteChannel& channel, TChannelMaps& maps)>;

// The one channel of an 8-bit image, or the blue, green and red channels of a 24-bit image.
std::vector<TByteChannel> ByteChannelsOf(TLinearBitmap& image) {
  const int32_t channels = image.PixelSize();
  std::vector<TByteChannel> result;
  for (int32_t c = 0; c < channels; ++c)
    result.push_back({image.Row(0) + c, image.BytesPerLine(), channels, image.Width(), image.Height()});
  return result;
}

// The samples of an 8-bit plane.
TByteChannel PlaneChannel(TLinearBitmap& plane) {
  return {plane.Row(0), plane.BytesPerLine(), 1, plane.Width(), plane.Height()};
}

// Runs Work on the channels of a copy of Source, which is delivered only at the end. Progress:
// 2 at the start, up to 98 as the work goes on, 100 when delivered (an aborted preview stops at
// one of these).
void FilterChannels(TLinearBitmap& source, TLinearBitmap* dest,
                    const std::function<void(const std::vector<TByteChannel>& channels)>& work) {
  RequireByteImage(source);
  TLinearBitmap result(source);
  if (source.HasImage()) {
    ProgressUpdate(2);
    work(ByteChannelsOf(result));
    ProgressUpdate(100);
  }
  DeliverFilterResult(result, source, dest);
}

// Runs Work on the channels of Source as whole rows of consecutive samples (the channel filters
// read and write whole rows) and delivers the result: the channel of a copy of an 8-bit image, or
// the red, green and blue planes of a 24-bit image, merged at the end. Progress as FilterChannels.
void FilterConsecutiveChannels(TLinearBitmap& source, TLinearBitmap* dest,
                               const std::function<void(std::span<const TByteChannel> channels)>& work) {
  if (source.PixelFormat() != TPixelFormat::Bgr24 || !source.HasImage())
    return FilterChannels(source, dest, [&](const std::vector<TByteChannel>& channels) { work(channels); });
  ProgressUpdate(2);
  TPlaneTriple planes = SplitPlanes(source);
  work(std::array{PlaneChannel(planes[0]), PlaneChannel(planes[1]), PlaneChannel(planes[2])});
  TLinearBitmap result;
  MergeRGB(planes[0], planes[1], planes[2], result);
  ProgressUpdate(100);
  DeliverFilterResult(result, source, dest);
}

// Runs Filter on each channel in turn (see FilterChannels).
void FilterEachChannel(TLinearBitmap& source, TLinearBitmap* dest, const TChannelFilter& filter) {
  FilterChannels(source, dest, [&](const std::vector<TByteChannel>& channels) {
    TRowProgress progress(static_cast<int64_t>(channels.size()), 2, 98);
    TChannelMaps maps;
    for (const TByteChannel& channel : channels) {
      filter(channel, maps);
      progress.StepDone();
    }
  });
}

// Values := the channel's samples, rows in parallel bands.
void ChannelToMap(const TByteChannel& channel, TFloatMap& values) {
  values.SetSize(channel.Width, channel.Height);
  ForEachBand(channel.Height, kLaneCount, [&](int32_t first, int32_t count) {
    for (int32_t y = first; y < first + count; ++y) {
      const uint8_t* bytes = channel.Row(y);
      double* row = values.RowAt(y);
      for (int32_t x = 0; x < channel.Width; ++x) row[x] = bytes[static_cast<ptrdiff_t>(x) * channel.Step];
    }
  });
}

}  // namespace

void SmoothBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double gamma, double size) {
  // No tables at gamma 1 (they take 65 281 powers to build); any other gamma is checked by them.
  std::optional<TGammaTable> table;
  if (gamma != 1) table.emplace(gamma);
  const TGammaTable* curve = table ? &*table : nullptr;
  FilterConsecutiveChannels(source, dest, [&](std::span<const TByteChannel> channels) {
    SmoothByteChannels(channels, direction, curve, size, 2, 98);
  });
}

void HighpassBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, bool absoluteValue, double x) {
  if (!(x > 0)) {  // no strength: the range below would be empty
    RequireByteImage(source);
    TLinearBitmap copy(source);
    DeliverFilterResult(copy, source, dest);
    return;
  }
  const double d = 10 * x * x / (x + 1);
  if (!absoluteValue && direction == kBothDirections) {  // the usual case, without a map of the samples
    return FilterConsecutiveChannels(
        source, dest, [&](std::span<const TByteChannel> channels) { HighPassByteChannels(channels, x, -d, d, 2, 98); });
  }
  FilterEachChannel(source, dest, [&](const TByteChannel& channel, TChannelMaps& maps) {
    ChannelToMap(channel, maps.Values);
    if (absoluteValue) {
      EdgeMagnitude(maps.Values, direction, nullptr, nullptr, x);
      return RenderMapIntoChannel(maps.Values, 0, x * 255 / (x + 1), channel, 0);
    }
    HighPass(maps.Values, direction, nullptr, nullptr, x);
    RenderMapIntoChannel(maps.Values, -d, d, channel, 0);
  });
}

}  // namespace pixtrel

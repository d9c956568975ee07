#pragma once
// The exponential smoothing and the high-pass sum of RecursiveFilters.h on the byte channels of
// an image, computed in bands of rows that stay in the cache instead of through a map of doubles
// of the whole channel. The results are those of Smooth and HighPassSum on that map to the bit.
#include <cstdint>
#include <span>

#include "processing/filters/ByteChannel.h"

namespace pixtrel {

class TGammaTable;

// Smooth(Direction, X) of each channel (whose samples are consecutive bytes: Step 1) in place: of its bytes as they
// are, or of their linear values through Gamma's curve, turned back into bytes through its inverse. Progress runs from
// FirstPercent to LastPercent (a preview's abort ends the work inside such a report). Channels
// are filtered side by side when the columns are smoothed, else bands of rows are.
void SmoothByteChannels(std::span<const TByteChannel> channels, int32_t direction, const TGammaTable* gamma, double x,
                        int32_t firstPercent, int32_t lastPercent);

// HighPassSum(X), X > 0, of each channel (Step 1) rendered into its bytes over RenderMin ...
// RenderMax (RenderMapIntoChannel, ChannelRendering.h); progress as above, channels side by side.
void HighPassByteChannels(std::span<const TByteChannel> channels, double x, double renderMin, double renderMax,
                          int32_t firstPercent, int32_t lastPercent);

}  // namespace pixtrel

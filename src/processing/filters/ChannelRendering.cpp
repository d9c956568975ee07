/*
 * Turns rows of doubles into channel bytes through one TLinearScale built from Min and Max. Row y
 * goes to channel row FirstRow + y, with the channel's Step between samples. The map variant
 * passes its elements as one contiguous block of rows.
 */
#include "processing/filters/ChannelRendering.h"

#include <cstddef>

#include "maps/LinearRendering.h"

namespace pixtrel {

void RenderRowsIntoChannel(const double* rows, int32_t width, int32_t count, double min, double max,
                           const TByteChannel& channel, int32_t firstRow) {
  const TLinearScale scale(min, max);
  for (int32_t y = 0; y < count; ++y)
    RenderLinearRow(rows + static_cast<ptrdiff_t>(y) * width, width, scale, channel.Row(firstRow + y), channel.Step);
}

void RenderMapIntoChannel(const TFloatMap& map, double min, double max, const TByteChannel& channel, int32_t firstRow) {
  RenderRowsIntoChannel(map.Elements(), map.Width(), map.Height(), min, max, channel, firstRow);
}

}  // namespace pixtrel

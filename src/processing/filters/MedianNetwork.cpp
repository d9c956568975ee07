#include "processing/filters/MedianNetwork.h"

#include <algorithm>
#include <array>

namespace pixtrel {

namespace {

struct TComparator {
  uint8_t low;   // receives the minimum
  uint8_t high;  // receives the maximum
};

constexpr int32_t kMaxWires = 32;
constexpr int32_t kMaxComparators = 191;  // Batcher's odd-even merge sort of 32 wires

struct TNetwork {
  std::array<TComparator, kMaxComparators> steps{};
  int32_t count = 0;
  int32_t wires = 0;
  int32_t rank = 0;
};

constexpr int32_t WireCount(int32_t values) {
  int32_t wires = 1;
  while (wires < values) wires *= 2;
  return wires;
}

// Batcher's odd-even merge sort over a power of two of wires, the wires from `values` on padded
// with 255; then only the steps that can still move a value onto the rank's wire are kept.
constexpr TNetwork BuildNetwork(int32_t windowSize) {
  const int32_t values = windowSize * windowSize;
  TNetwork sorter;
  sorter.wires = WireCount(values);
  sorter.rank = values / 2;
  const int32_t n = sorter.wires;
  for (int32_t p = 1; p < n; p *= 2)
    for (int32_t k = p; k >= 1; k /= 2)
      for (int32_t j = k % p; j + k < n; j += 2 * k)
        for (int32_t i = 0; i < std::min(k, n - j - k); ++i)
          if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
            sorter.steps[sorter.count++] = {static_cast<uint8_t>(i + j), static_cast<uint8_t>(i + j + k)};

  // A step whose high wire still holds padding (255) changes nothing.
  std::array<bool, kMaxWires> padding{};
  for (int32_t w = values; w < n; ++w) padding[w] = true;
  std::array<bool, kMaxComparators> effective{};
  for (int32_t s = 0; s < sorter.count; ++s) {
    const TComparator c = sorter.steps[s];
    effective[s] = !padding[c.high];
    if (!effective[s]) continue;
    // Padding on the low wire moves up to the high wire.
    padding[c.high] = padding[c.low];
    padding[c.low] = false;
  }
  // Backwards from the rank's wire: a step matters when it writes a wire that still matters.
  std::array<bool, kMaxWires> needed{};
  needed[sorter.rank] = true;
  std::array<bool, kMaxComparators> keep{};
  for (int32_t s = sorter.count - 1; s >= 0; --s) {
    const TComparator c = sorter.steps[s];
    if (!effective[s] || (!needed[c.low] && !needed[c.high])) continue;
    keep[s] = true;
    needed[c.low] = needed[c.high] = true;
  }
  TNetwork selector;
  selector.wires = sorter.wires;
  selector.rank = sorter.rank;
  for (int32_t s = 0; s < sorter.count; ++s)
    if (keep[s]) selector.steps[selector.count++] = sorter.steps[s];
  return selector;
}

constexpr std::array<TNetwork, kMaxNetworkWindow + 1> kNetworks = {
    TNetwork{}, TNetwork{}, BuildNetwork(2), BuildNetwork(3), BuildNetwork(4), BuildNetwork(5)};

constexpr int32_t kLanes = 32;  // bytes handled side by side

// One block of kLanes output bytes starting at byte `first` of the row.
void MedianBlock(const uint8_t* const* sourceRows, int32_t windowSize, int32_t channels, int32_t first,
                 const TNetwork& network, uint8_t* out) {
  alignas(32) uint8_t wire[kMaxWires][kLanes];
  const int32_t before = windowSize / 2;
  int32_t w = 0;
  for (int32_t dy = 0; dy < windowSize; ++dy)
    for (int32_t dx = -before; dx < windowSize - before; ++dx, ++w) {
      const uint8_t* from = sourceRows[dy] + first + dx * channels;
      for (int32_t lane = 0; lane < kLanes; ++lane) wire[w][lane] = from[lane];
    }
  for (; w < network.wires; ++w)
    for (int32_t lane = 0; lane < kLanes; ++lane) wire[w][lane] = 255;
  for (int32_t s = 0; s < network.count; ++s) {
    uint8_t* low = wire[network.steps[s].low];
    uint8_t* high = wire[network.steps[s].high];
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      const uint8_t a = low[lane], b = high[lane];
      low[lane] = std::min(a, b);
      high[lane] = std::max(a, b);
    }
  }
  for (int32_t lane = 0; lane < kLanes; ++lane) out[first + lane] = wire[network.rank][lane];
}

}  // namespace

void NetworkMedianSpan(const uint8_t* const* sourceRows, int32_t windowSize, int32_t channels, int32_t first,
                       int32_t last, uint8_t* out) {
  const TNetwork& network = kNetworks[windowSize];
  if (last - first < kLanes) {
    // Too short for one block: a block that starts earlier may read outside the span, so work
    // one byte at a time through a block that is filled lane by lane.
    for (int32_t b = first; b < last; ++b) {
      std::array<uint8_t, kMaxWires> values;
      values.fill(255);
      const int32_t before = windowSize / 2;
      int32_t w = 0;
      for (int32_t dy = 0; dy < windowSize; ++dy)
        for (int32_t dx = -before; dx < windowSize - before; ++dx) values[w++] = sourceRows[dy][b + dx * channels];
      for (int32_t s = 0; s < network.count; ++s) {
        uint8_t& low = values[network.steps[s].low];
        uint8_t& high = values[network.steps[s].high];
        const uint8_t a = low;
        low = std::min(a, high);
        high = std::max(a, high);
      }
      out[b] = values[network.rank];
    }
    return;
  }
  int32_t block = first;
  for (; block + kLanes <= last; block += kLanes) MedianBlock(sourceRows, windowSize, channels, block, network, out);
  // The last block overlaps the previous one; it writes the same values again.
  if (block < last) MedianBlock(sourceRows, windowSize, channels, last - kLanes, network, out);
}

}  // namespace pixtrel

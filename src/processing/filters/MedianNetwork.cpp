#include "processing/filters/MedianNetwork.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/ProcessorFeatures.h"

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

constexpr std::array<TNetwork, kMaxNetworkWindow + 1> kNetworks = {TNetwork{},      TNetwork{},      BuildNetwork(2),
                                                                   BuildNetwork(3), BuildNetwork(4), BuildNetwork(5)};

// Bytes handled side by side: 16 everywhere, 32 where the processor has 256-bit integer vectors.
// The compiler maps the element-wise min and max to vector instructions.
using TLanes16 = uint8_t __attribute__((vector_size(16)));
using TLanes32 = uint8_t __attribute__((vector_size(32)));
constexpr int32_t kMinLanes = sizeof(TLanes16);

// The helpers below are always inlined, so that their bodies are compiled for the instruction set
// of the function that calls them (the 32-byte caller is compiled for AVX2).
template <typename TLanes>
[[gnu::always_inline]] inline void CompareExchange(TLanes& low, TLanes& high) {
  const TLanes a = low, b = high;
  low = a < b ? a : b;
  high = a < b ? b : a;
}

// The network's steps unrolled at compile time, so that the wires can live in registers.
template <typename TLanes, int32_t kWindow, size_t... kStep>
[[gnu::always_inline]] inline void RunNetwork(TLanes* wire, std::index_sequence<kStep...>) {
  (CompareExchange(wire[kNetworks[kWindow].steps[kStep].low], wire[kNetworks[kWindow].steps[kStep].high]), ...);
}

// Median := the median of A, B and C (arguments by reference: vectors passed by value would
// change the calling convention between the SSE2 and AVX2 instantiations).
template <typename TLanes>
[[gnu::always_inline]] inline void MedianOfThree(TLanes& median, const TLanes& a, const TLanes& b, const TLanes& c) {
  const TLanes low = a < b ? a : b, high = a < b ? b : a;
  const TLanes capped = high < c ? high : c;
  median = low < capped ? capped : low;
}

// Value := the bytes at P, in one unaligned load (a copy through memory would store the value in
// halves and read it back whole, which stalls the load).
template <typename TLanes>
[[gnu::always_inline]] inline void LoadLanes(TLanes& value, const uint8_t* p) {
  using TUnaligned [[gnu::aligned(1), gnu::may_alias]] = TLanes;
  value = *reinterpret_cast<const TUnaligned*>(p);
}

// Low, Middle, High := the three rows' bytes at At, sorted.
template <typename TLanes>
[[gnu::always_inline]] inline void SortedColumn(const uint8_t* const* sourceRows, int32_t at, TLanes& low,
                                                TLanes& middle, TLanes& high) {
  LoadLanes(low, sourceRows[0] + at);
  LoadLanes(middle, sourceRows[1] + at);
  LoadLanes(high, sourceRows[2] + at);
  CompareExchange(low, middle);
  CompareExchange(middle, high);
  CompareExchange(low, middle);
}

// Lanes := the bytes at P, stored in one unaligned store.
template <typename TLanes>
[[gnu::always_inline]] inline void StoreLanes(uint8_t* p, const TLanes& value) {
  using TUnaligned [[gnu::aligned(1), gnu::may_alias]] = TLanes;
  *reinterpret_cast<TUnaligned*>(p) = value;
}

// Maximum := the largest of A, B and C; Minimum likewise.
template <typename TLanes>
[[gnu::always_inline]] inline void MaxOfThree(TLanes& maximum, const TLanes& a, const TLanes& b, const TLanes& c) {
  const TLanes ab = a < b ? b : a;
  maximum = ab < c ? c : ab;
}
template <typename TLanes>
[[gnu::always_inline]] inline void MinOfThree(TLanes& minimum, const TLanes& a, const TLanes& b, const TLanes& c) {
  const TLanes ab = a < b ? a : b;
  minimum = ab < c ? ab : c;
}

// Every byte's column of three, sorted once into Low, Middle and High: a byte's column belongs
// to the windows of three neighbouring pixels, which then share one sort instead of three.
constexpr int32_t kColumnChunk = 1024;
constexpr int32_t kMaxChannels = 4;

// Low[i], Middle[i], High[i] := the three rows' bytes at From + i, sorted, for i < Count
// (Count >= the lane count; the last block overlaps the one before).
template <typename TLanes>
[[gnu::always_inline]] inline void SortColumns(const uint8_t* const* sourceRows, int32_t from, int32_t count,
                                               uint8_t* low, uint8_t* middle, uint8_t* high) {
  constexpr int32_t kLanes = sizeof(TLanes);
  for (int32_t i = 0;; i += kLanes) {
    if (i + kLanes > count) i = count - kLanes;
    TLanes l, m, h;
    SortedColumn(sourceRows, from + i, l, m, h);
    StoreLanes(low + i, l);
    StoreLanes(middle + i, m);
    StoreLanes(high + i, h);
    if (i + kLanes == count) break;
  }
}

// The 3 x 3 median of output bytes [first, last) (at least one block, at most one chunk) from
// the window's three sorted columns: the largest of the columns' minima, the median of their
// middles and the smallest of their maxima hold the median of the nine values between them (it
// is their median).
template <typename TLanes>
[[gnu::always_inline]] inline void Median3x3Chunk(const uint8_t* const* sourceRows, int32_t channels, int32_t first,
                                                  int32_t last, uint8_t* out) {
  constexpr int32_t kLanes = sizeof(TLanes);
  constexpr int32_t kColumns = kColumnChunk + 2 * kMaxChannels;
  alignas(64) uint8_t low[kColumns], middle[kColumns], high[kColumns];
  const int32_t length = last - first;
  SortColumns<TLanes>(sourceRows, first - channels, length + 2 * channels, low, middle, high);
  for (int32_t i = 0;; i += kLanes) {
    if (i + kLanes > length) i = length - kLanes;
    TLanes low0, low1, low2, middle0, middle1, middle2, high0, high1, high2;
    LoadLanes(low0, low + i);
    LoadLanes(low1, low + i + channels);
    LoadLanes(low2, low + i + 2 * channels);
    LoadLanes(middle0, middle + i);
    LoadLanes(middle1, middle + i + channels);
    LoadLanes(middle2, middle + i + 2 * channels);
    LoadLanes(high0, high + i);
    LoadLanes(high1, high + i + channels);
    LoadLanes(high2, high + i + 2 * channels);
    TLanes maxLow, middleMedian, minHigh, median;
    MaxOfThree(maxLow, low0, low1, low2);
    MedianOfThree(middleMedian, middle0, middle1, middle2);
    MinOfThree(minHigh, high0, high1, high2);
    MedianOfThree(median, maxLow, middleMedian, minHigh);
    StoreLanes(out + first + i, median);
    if (i + kLanes == length) break;
  }
}

// Bytes [first, last) of a 3 x 3 median row in chunks whose sorted columns stay in the first
// level cache; needs last - first >= the lane count.
template <typename TLanes>
[[gnu::always_inline]] inline void Median3x3Span(const uint8_t* const* sourceRows, int32_t channels, int32_t first,
                                                 int32_t last, uint8_t* out) {
  constexpr int32_t kLanes = sizeof(TLanes);
  for (int32_t chunk = first; chunk < last; chunk += kColumnChunk) {
    const int32_t end = std::min(last, chunk + kColumnChunk);
    // A short last chunk starts earlier, overlapping the one before.
    Median3x3Chunk<TLanes>(sourceRows, channels, std::min(chunk, end - kLanes), end, out);
  }
}

// One block of output bytes starting at byte `first` of the row.
template <typename TLanes, int32_t kWindow>
[[gnu::always_inline]] inline void MedianBlock(const uint8_t* const* sourceRows, int32_t channels, int32_t first,
                                               uint8_t* out) {
  constexpr TNetwork kNetwork = kNetworks[kWindow];
  constexpr int32_t kBefore = kWindow / 2;
  TLanes wire[kNetwork.wires];
  int32_t w = 0;
  for (int32_t dy = 0; dy < kWindow; ++dy)
    for (int32_t dx = -kBefore; dx < kWindow - kBefore; ++dx, ++w)
      LoadLanes(wire[w], sourceRows[dy] + first + dx * channels);
  for (; w < kNetwork.wires; ++w) wire[w] = TLanes{} + 255;
  RunNetwork<TLanes, kWindow>(wire, std::make_index_sequence<kNetwork.count>{});
  std::memcpy(out + first, &wire[kNetwork.rank], sizeof(TLanes));
}

// Blocks over bytes [first, last); needs last - first >= the block size.
template <typename TLanes, int32_t kWindow>
[[gnu::always_inline]] inline void NetworkBlocks(const uint8_t* const* sourceRows, int32_t channels, int32_t first,
                                                 int32_t last, uint8_t* out) {
  if constexpr (kWindow == 3) {
    Median3x3Span<TLanes>(sourceRows, channels, first, last, out);
    return;
  }
  constexpr int32_t kLanes = sizeof(TLanes);
  int32_t block = first;
  for (; block + kLanes <= last; block += kLanes) MedianBlock<TLanes, kWindow>(sourceRows, channels, block, out);
  // The last block overlaps the previous one; it writes the same values again.
  if (block < last) MedianBlock<TLanes, kWindow>(sourceRows, channels, last - kLanes, out);
}

template <typename TLanes>
[[gnu::always_inline]] inline void NetworkBlocksOfSize(int32_t windowSize, const uint8_t* const* sourceRows,
                                                       int32_t channels, int32_t first, int32_t last, uint8_t* out) {
  switch (windowSize) {
    case 2: NetworkBlocks<TLanes, 2>(sourceRows, channels, first, last, out); break;
    case 3: NetworkBlocks<TLanes, 3>(sourceRows, channels, first, last, out); break;
    case 4: NetworkBlocks<TLanes, 4>(sourceRows, channels, first, last, out); break;
    default: NetworkBlocks<TLanes, 5>(sourceRows, channels, first, last, out); break;
  }
}

void NetworkBlocks16(int32_t windowSize, const uint8_t* const* sourceRows, int32_t channels, int32_t first,
                     int32_t last, uint8_t* out) {
  NetworkBlocksOfSize<TLanes16>(windowSize, sourceRows, channels, first, last, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void NetworkBlocks32(int32_t windowSize, const uint8_t* const* sourceRows,
                                                     int32_t channels, int32_t first, int32_t last, uint8_t* out) {
  NetworkBlocksOfSize<TLanes32>(windowSize, sourceRows, channels, first, last, out);
}
#endif

}  // namespace

void NetworkMedianSpan(const uint8_t* const* sourceRows, int32_t windowSize, int32_t channels, int32_t first,
                       int32_t last, uint8_t* out) {
  const TNetwork& network = kNetworks[windowSize];
  if (last - first < kMinLanes) {
    // Too short for one block (a block placed earlier would read outside the span): the same
    // network, one byte at a time.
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
#if defined(__x86_64__) && defined(__GNUC__)
  if (last - first >= static_cast<int32_t>(sizeof(TLanes32)) && ProcessorHasAvx2()) {
    NetworkBlocks32(windowSize, sourceRows, channels, first, last, out);
    return;
  }
#endif
  NetworkBlocks16(windowSize, sourceRows, channels, first, last, out);
}

}  // namespace pixtrel

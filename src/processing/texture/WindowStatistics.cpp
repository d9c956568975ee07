/*
 * Computes a pixel's value from its own window alone: the median by brightness, the per-channel
 * mean, or a random known entry. Each result drops the fourth (activity) byte. PixelRandom seeds a
 * generator from the run's seed and the pixel's position only.
 */
#include "processing/texture/WindowStatistics.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

uint32_t Channel(uint32_t value, int32_t shift) { return (value >> shift) & 0xFF; }

uint32_t BrightnessKey(uint32_t value) {
  const uint32_t brightness = (Channel(value, 0) + Channel(value, 8) + Channel(value, 16)) / 3;
  // Red above green above blue after brightness: the key's order is the order of the median.
  return (brightness << 24) | (Channel(value, 16) << 16) | (Channel(value, 8) << 8) | Channel(value, 0);
}

}  // namespace

uint32_t MedianOfWindow(const TTextureWindow& window) {
  std::vector<uint32_t> keys;
  keys.reserve(window.Known.size());
  for (const TWindowEntry& entry : window.Known) keys.push_back(BrightnessKey(entry.Value));
  // With an even count this picks the upper of the two middle entries: 4 entries give rank 2.
  const auto rank = keys.begin() + static_cast<ptrdiff_t>(keys.size() / 2);
  std::nth_element(keys.begin(), rank, keys.end());
  const uint32_t key = *rank;
  return (Channel(key, 16) << 16) | (Channel(key, 8) << 8) | Channel(key, 0);
}

uint32_t AverageOfWindow(const TTextureWindow& window) {
  int64_t sums[3] = {0, 0, 0};
  for (const TWindowEntry& entry : window.Known)
    for (int32_t channel = 0; channel < 3; ++channel) sums[channel] += Channel(entry.Value, 8 * channel);
  const auto count = static_cast<double>(window.Known.size());
  uint32_t result = 0;
  for (int32_t channel = 0; channel < 3; ++channel)
    result |= static_cast<uint32_t>(RoundToInt(static_cast<double>(sums[channel]) / count)) << (8 * channel);
  return result;
}

uint32_t RandomOfWindow(const TTextureWindow& window, TSeededRandom& random) {
  const auto count = static_cast<uint32_t>(window.Known.size());
  // The mask drops the fourth byte, as MedianOfWindow and AverageOfWindow also do.
  return window.Known[static_cast<size_t>(random.Below(count))].Value & 0xFFFFFFu;
}

TSeededRandom PixelRandom(uint32_t seed, TFillItem item) {
  // A few rounds of an integer mix so that neighbouring pixels start far apart in the sequence.
  uint64_t mixed = (static_cast<uint64_t>(static_cast<uint32_t>(item.X)) << 32) ^ static_cast<uint32_t>(item.Y);
  mixed ^= static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  mixed ^= mixed >> 31;
  // Folds the 64-bit state into the 32-bit seed by xoring its two halves.
  return TSeededRandom(static_cast<uint32_t>(mixed ^ (mixed >> 32)));
}

}  // namespace pixtrel

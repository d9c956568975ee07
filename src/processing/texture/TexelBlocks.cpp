/*
 * Narrows the texel search by matching averages first. StoreActivity writes into the top byte of
 * each known canvas pixel twice the deviation of its gray from the mean gray of the known pixels
 * in its 7 x 7 neighbourhood. PrepareTexelBlocks keeps the fully known texel-sized blocks with
 * their four channel means; run after StoreActivity, the fourth mean is an activity mean.
 * SearchTexelBlocks compares windows only inside the blocks whose means lie nearest to the
 * window's.
 */
#include "processing/texture/TexelBlocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int32_t kActivityRadius = 3;  // the 7 x 7 neighbourhood

int32_t GrayOf(uint32_t value) {
  const double blue = value & 0xFF, green = (value >> 8) & 0xFF, red = (value >> 16) & 0xFF;
  // The weights add up to exactly 256, so a pixel with equal channels keeps its value: white stays
  // 255, and pure blue 255 gives 29.
  return RoundToInt((29.312 * blue + 150.1696 * green + 76.5184 * red) / 256);
}

// Summed-area table with one extra row and column of zeros.
class TAreaSums {
public:
  // width_ must stay declared before sums_, because the vector is sized from it in this
  // initializer list.
  TAreaSums(int32_t width, int32_t height) : width_(width + 1), sums_(static_cast<size_t>(width_) * (height + 1), 0) {}
  // At(x + 1, y + 1) holds the sum over columns 0..x and rows 0..y, while row 0 and column 0 stay
  // 0.
  int64_t& At(int32_t x, int32_t y) { return sums_[static_cast<size_t>(y) * width_ + x]; }
  // Sum over the inclusive rectangle x0..x1, y0..y1 (already clipped).
  int64_t Sum(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return At(x1 + 1, y1 + 1) - At(x0, y1 + 1) - At(x1 + 1, y0) + At(x0, y0);
  }

private:
  int32_t width_;
  std::vector<int64_t> sums_;
};

using TMeans = std::array<float, 4>;

TMeans WindowMeans(const TTextureWindow& window) {
  TMeans sums{0, 0, 0, 0};
  for (const TWindowEntry& entry : window.Known)
    for (int32_t channel = 0; channel < 4; ++channel)
      sums[channel] += static_cast<float>((entry.Value >> (8 * channel)) & 0xFF);
  for (float& sum : sums) sum /= static_cast<float>(window.Known.size());
  return sums;
}

struct TBlockDistance {
  float Distance;
  size_t Block;
};

// The MaxBlocks blocks whose means are nearest to the window's, nearest first (the first in scan
// order on ties): the budget of candidates reaches only these.
std::vector<TBlockDistance> BlocksToSearch(const std::vector<TTexelBlock>& blocks, const TMeans& means,
                                           size_t maxBlocks) {
  std::vector<TBlockDistance> ranked;
  ranked.reserve(blocks.size());
  for (size_t index = 0; index < blocks.size(); ++index) {
    const TTexelBlock& block = blocks[index];
    const TMeans differences{block.MeanB - means[0], block.MeanG - means[1], block.MeanR - means[2],
                             block.MeanActivity - means[3]};
    float distance = 0;
    for (const float difference : differences) distance += difference * difference;
    ranked.push_back({distance, index});
  }
  const size_t kept = std::min(ranked.size(), maxBlocks);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<ptrdiff_t>(kept), ranked.end(),
                    [](const TBlockDistance& a, const TBlockDistance& b) {
                      // Ties go to the lower index, so the result does not depend on the order the
                      // sort leaves equal elements in.
                      return a.Distance != b.Distance ? a.Distance < b.Distance : a.Block < b.Block;
                    });
  ranked.resize(kept);
  return ranked;
}

}  // namespace

void StoreActivity(TTextureCanvas& canvas) {
  TAreaSums graySums(canvas.Width, canvas.Height);
  TAreaSums knownCounts(canvas.Width, canvas.Height);
  std::vector<int32_t> grays(canvas.Pixels.size(), 0);
  for (int32_t y = 0; y < canvas.Height; ++y) {
    for (int32_t x = 0; x < canvas.Width; ++x) {
      const int64_t index = canvas.Index(x, y);
      const bool known = canvas.IsKnown(index);
      // Unknown pixels add gray 0 and count 0, so the means cover known pixels only; the count is
      // at least 1 because the centre itself is known.
      if (known) grays[index] = GrayOf(canvas.Pixels[index]);
      graySums.At(x + 1, y + 1) = grays[index] + graySums.At(x, y + 1) + graySums.At(x + 1, y) - graySums.At(x, y);
      knownCounts.At(x + 1, y + 1) =
          (known ? 1 : 0) + knownCounts.At(x, y + 1) + knownCounts.At(x + 1, y) - knownCounts.At(x, y);
    }
  }
  for (int32_t y = 0; y < canvas.Height; ++y) {
    const int32_t y0 = std::max(0, y - kActivityRadius), y1 = std::min(canvas.Height - 1, y + kActivityRadius);
    for (int32_t x = 0; x < canvas.Width; ++x) {
      const int64_t index = canvas.Index(x, y);
      if (!canvas.IsKnown(index)) continue;
      const int32_t x0 = std::max(0, x - kActivityRadius), x1 = std::min(canvas.Width - 1, x + kActivityRadius);
      const double mean =
          static_cast<double>(graySums.Sum(x0, y0, x1, y1)) / static_cast<double>(knownCounts.Sum(x0, y0, x1, y1));
      // Gray 100 with mean 90.4 rounds to a deviation of 10 and an activity of 20; deviations of
      // -127 and 128 are both capped at 254.
      const int32_t deviation = std::clamp(RoundToInt(grays[index] - mean), -127, 128);
      const auto activity = static_cast<uint32_t>(std::min(254, 2 * std::abs(deviation)));
      canvas.Pixels[index] = (canvas.Pixels[index] & 0xFFFFFFu) | (activity << 24);
    }
  }
}

std::vector<TTexelBlock> PrepareTexelBlocks(const TTextureCanvas& canvas, int32_t texelSize) {
  std::vector<TTexelBlock> blocks;
  const int32_t size = texelSize;
  // The first and last rows and columns of blocks are skipped, along with any remainder: height
  // 100 and texel 10 give block rows starting at 10 to 80, which leaves rows 0 to 9 and 90 to 99
  // out.
  for (int32_t j = 1; j <= canvas.Height / size - 2; ++j) {
    for (int32_t i = 1; i <= canvas.Width / size - 2; ++i) {
      TTextureWindow block;
      bool allKnown = true;
      // The outer loop also tests allKnown, so the first unknown pixel abandons the whole block.
      for (int32_t y = j * size; y < (j + 1) * size && allKnown; ++y) {
        for (int32_t x = i * size; x < (i + 1) * size; ++x) {
          const int64_t index = canvas.Index(x, y);
          if (!canvas.IsKnown(index)) {
            allKnown = false;
            break;
          }
          block.Known.push_back({0, 0, 1, canvas.Pixels[index]});
        }
      }
      if (!allKnown) continue;
      const TMeans means = WindowMeans(block);
      blocks.push_back({means[2], means[1], means[0], means[3], i * size, j * size});
    }
  }
  if (blocks.empty()) throw Exception("Texel size too large for image");
  return blocks;
}

uint32_t SearchTexelBlocks(const TTextureCanvas& canvas, const std::vector<TTexelBlock>& blocks,
                           const TTextureWindow& window, int32_t texelSize, int64_t budget) {
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  uint32_t bestValue = 0;
  int64_t checked = 0;
  const int64_t blockCandidates = static_cast<int64_t>(texelSize) * texelSize;
  // As many blocks as cover the budget, rounded up and at least one. Budget 1000 and texel 8 give
  // 64 candidates per block and 16 blocks, and the check on checked stops the search at the 1000th
  // candidate.
  const auto maxBlocks = static_cast<size_t>(std::max<int64_t>(1, (budget + blockCandidates - 1) / blockCandidates));
  for (const TBlockDistance& candidate : BlocksToSearch(blocks, WindowMeans(window), maxBlocks)) {
    const TTexelBlock& block = blocks[candidate.Block];
    for (int32_t y = block.Y; y < block.Y + texelSize; ++y) {
      for (int32_t x = block.X; x < block.X + texelSize; ++x) {
        const uint32_t* centre = canvas.Pixels.data() + canvas.Index(x, y);
        // The best distance so far is the limit. Strict less-than keeps the first of equal
        // candidates in block rank and scan order.
        const int64_t distance =
            WindowDistance(window, centre, canvas.Width, TMatchChannels::ColorAndActivity, bestDistance);
        if (distance < bestDistance) {
          bestDistance = distance;
          bestValue = *centre;
        }
        if (++checked >= budget) return bestValue;
      }
    }
  }
  // The returned pixel keeps its activity byte.
  return bestValue;
}

}  // namespace pixtrel

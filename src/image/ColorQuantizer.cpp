/*
 * Reduces a Bgr24 image to an indexed one of at most 256 colours. Pixels are binned on a 32x32x32
 * grid that keeps counts, channel sums and squared sums. The set of occupied bins is then split
 * into boxes: each round cuts the box with the most squared error, along its widest channel, at
 * the point where the two halves' errors sum least. Each box's mean becomes a palette entry.
 * DitherToPalette maps pixels to a palette either exactly, with a per-colour memo, or by
 * Floyd–Steinberg or Burkes error diffusion through a coarser nearest-entry cache. QuantizeTo256
 * chains the two steps and replaces the bitmap with the result.
 */
#include "image/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// Each channel keeps its top 5 bits, giving 32 bins per channel and 32768 bins in all.
constexpr int32_t kBinBits = 5;
constexpr int32_t kBinsPerChannel = 1 << kBinBits;
constexpr int32_t kCacheBits = 6;  // nearest-entry cache resolution per channel

// One occupied histogram bin: pixel count and the sums of its pixels' channels and squares.
struct TColorBin {
  double count = 0;
  std::array<double, 3> sum{};  // blue, green, red
  // Sum over the bin's pixels of blue² + green² + red², all channels together.
  double squares = 0;
};

struct TBox {
  size_t first, last;  // range of bins (last exclusive)
  double error;        // sum of squared distances of its pixels to their mean
};

double BoxError(const std::vector<TColorBin>& bins, size_t first, size_t last) {
  double count = 0, squares = 0;
  std::array<double, 3> sum{};
  for (size_t i = first; i < last; ++i) {
    count += bins[i].count;
    squares += bins[i].squares;
    for (int c = 0; c < 3; ++c) sum[c] += bins[i].sum[c];
  }
  if (count == 0) return 0;
  // Per channel Σx² − (Σx)²/n, summed over channels. Example: blue values 0 and 10 give squares
  // 100, sum 10, count 2, so 100 − 100/2 = 50 = 5² + 5².
  return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count;
}

std::vector<TColorBin> BuildBins(const TLinearBitmap& bitmap) {
  std::vector<TColorBin> grid(kBinsPerChannel * kBinsPerChannel * kBinsPerChannel);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* bgr = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, bgr += 3) {
      // Red takes the top five index bits. Example: bgr (8, 16, 255) gives 31 << 10 | 2 << 5 | 1 =
      // 31809.
      const int32_t index = ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3);
      TColorBin& bin = grid[index];
      bin.count += 1;
      for (int c = 0; c < 3; ++c) bin.sum[c] += bgr[c];
      bin.squares += double(bgr[0]) * bgr[0] + double(bgr[1]) * bgr[1] + double(bgr[2]) * bgr[2];
    }
  }
  // After this, every bin has a nonzero count, which the later divisions by bins[i].count rely on.
  // A bin's grid position is dropped; only its sums are carried.
  std::erase_if(grid, [](const TColorBin& bin) { return bin.count == 0; });
  return grid;
}

// The channel along which the box's bin means spread most (weighted variance).
int32_t WidestChannel(const std::vector<TColorBin>& bins, const TBox& box) {
  std::array<double, 3> sum{}, squares{};
  double count = 0;
  for (size_t i = box.first; i < box.last; ++i) {
    count += bins[i].count;
    for (int c = 0; c < 3; ++c) {
      const double mean = bins[i].sum[c] / bins[i].count;
      sum[c] += bins[i].sum[c];
      // mean * sum equals count * mean², so this is the count-weighted variance of the bin means,
      // not of the pixels.
      squares[c] += mean * bins[i].sum[c];
    }
  }
  int32_t widest = 0;
  double widestVariance = -1;
  for (int c = 0; c < 3; ++c) {
    const double variance = squares[c] - sum[c] * sum[c] / count;
    // The comparison is strict, so on equal variances the lower channel index (blue first) wins.
    if (variance > widestVariance) widestVariance = variance, widest = c;
  }
  return widest;
}

// Sorts the box's bins along its widest channel and splits where the two halves' errors add
// up to the least. Returns false for a box of one bin.
bool SplitBox(std::vector<TColorBin>& bins, const TBox& box, TBox& lower, TBox& upper) {
  if (box.last - box.first < 2) return false;
  const int32_t channel = WidestChannel(bins, box);
  // Only this box's range is reordered. Boxes cover disjoint ranges, so the other boxes' bins stay
  // where their ranges expect them.
  std::sort(bins.begin() + static_cast<ptrdiff_t>(box.first), bins.begin() + static_cast<ptrdiff_t>(box.last),
            [channel](const TColorBin& a, const TColorBin& b) {
              return a.sum[channel] / a.count < b.sum[channel] / b.count;
            });
  // Prefix sums give both halves' errors for every split point in one pass.
  double totalCount = 0, totalSquares = 0;
  std::array<double, 3> total{};
  for (size_t i = box.first; i < box.last; ++i) {
    totalCount += bins[i].count;
    totalSquares += bins[i].squares;
    for (int c = 0; c < 3; ++c) total[c] += bins[i].sum[c];
  }
  double count = 0, squares = 0;
  std::array<double, 3> sum{};
  size_t bestSplit = box.first + 1;
  double bestError = -1;
  // The loop stops one bin short so the upper half is never empty; restCount is then positive
  // because every bin count is.
  for (size_t i = box.first; i + 1 < box.last; ++i) {
    count += bins[i].count;
    squares += bins[i].squares;
    for (int c = 0; c < 3; ++c) sum[c] += bins[i].sum[c];
    const double restCount = totalCount - count;
    double error = squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count;
    const std::array<double, 3> rest = {total[0] - sum[0], total[1] - sum[1], total[2] - sum[2]};
    error += (totalSquares - squares) - (rest[0] * rest[0] + rest[1] * rest[1] + rest[2] * rest[2]) / restCount;
    // bestError starts at −1 to take the first split. Later only a strictly smaller error moves
    // the cut, so ties keep the earliest split.
    if (bestError < 0 || error < bestError) bestError = error, bestSplit = i + 1;
  }
  lower = {box.first, bestSplit, BoxError(bins, box.first, bestSplit)};
  upper = {bestSplit, box.last, BoxError(bins, bestSplit, box.last)};
  return true;
}

TPaletteEntry BoxMean(const std::vector<TColorBin>& bins, const TBox& box) {
  double count = 0;
  std::array<double, 3> sum{};
  for (size_t i = box.first; i < box.last; ++i) {
    count += bins[i].count;
    for (int c = 0; c < 3; ++c) sum[c] += bins[i].sum[c];
  }
  // count is positive because a box holds at least one bin and every bin is nonempty.
  return {ClampByte(sum[0] / count), ClampByte(sum[1] / count), ClampByte(sum[2] / count)};
}

// Nearest palette entry of a colour, memoised at 6 bits per channel.
class TNearestCache {
public:
  // 2^18 slots of int16; −1 marks a cell not yet searched.
  explicit TNearestCache(const TPalette& palette) : palette_(palette), entries_(1 << (3 * kCacheBits), -1) {}

  // Channels in 0 ... 255.
  uint8_t Nearest(int32_t blue, int32_t green, int32_t red) {
    constexpr int32_t shift = 8 - kCacheBits;
    // Channels drop their low 2 bits. The first colour to reach a cell decides its entry for every
    // colour sharing those top bits, so dithered results are approximate nearest entries.
    const size_t key = (static_cast<size_t>(red >> shift) << (2 * kCacheBits)) |
                       (static_cast<size_t>(green >> shift) << kCacheBits) | static_cast<size_t>(blue >> shift);
    int16_t& entry = entries_[key];
    if (entry < 0)
      entry = NearestPaletteIndex(
          MakeColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)),
          palette_.data());
    return static_cast<uint8_t>(entry);
  }

private:
  const TPalette& palette_;
  std::vector<int16_t> entries_;
};

// Where the error of one pixel goes: column offset, row offset and weight (of Divisor).
struct TDiffusionTap {
  int32_t dx, dy, weight;
};
// The weights sum to 16 for Floyd–Steinberg and 32 for Burkes, matching the divisors passed in
// DitherToPalette.
constexpr TDiffusionTap kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr TDiffusionTap kBurkes[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};

template <size_t N>
void Diffuse(const TLinearBitmap& source, TLinearBitmap& dest, TNearestCache& cache, const TDiffusionTap (&taps)[N],
             int32_t divisor, const TPalette& palette) {
  // Two padding pixels on each side absorb taps with dx from −2 to +2 at the row ends, so no tap
  // writes outside the buffer.
  constexpr int32_t kMargin = 2;
  const int32_t width = source.Width();
  const size_t rowLength = static_cast<size_t>(width + 2 * kMargin) * 3;
  // Errors times Divisor, for the current row and the next.
  std::vector<int32_t> current(rowLength, 0), next(rowLength, 0);
  for (int32_t y = 0; y < source.Height(); ++y) {
    const uint8_t* bgr = source.Row(y);
    uint8_t* out = dest.Row(y);
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
      int32_t* error = &current[static_cast<size_t>(x + kMargin) * 3];
      std::array<int32_t, 3> wanted{};
      for (int c = 0; c < 3; ++c) {
        const int32_t value =
            bgr[c] + (error[c] >= 0 ? (error[c] + divisor / 2) / divisor : -((-error[c] + divisor / 2) / divisor));
        wanted[c] = std::clamp(value, 0, 255);
      }
      const uint8_t index = cache.Nearest(wanted[0], wanted[1], wanted[2]);
      out[x] = index;
      const std::array<int32_t, 3> chosen = {palette[index].Blue, palette[index].Green, palette[index].Red};
      for (const TDiffusionTap& tap : taps) {
        int32_t* target = &(tap.dy == 0 ? current : next)[static_cast<size_t>(x + kMargin + tap.dx) * 3];
        // The error is stored times the tap's weight; division by the divisor happens only when it
        // is read.
        for (int c = 0; c < 3; ++c) target[c] += (wanted[c] - chosen[c]) * tap.weight;
      }
    }
    // The next row's accumulated errors become current; the old current buffer is cleared and
    // reused as the new next.
    current.swap(next);
    std::fill(next.begin(), next.end(), 0);
  }
}

void RequireBgr24(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
}

}  // namespace

// Returns the number of entries filled. Entries past it stay zero, and an image without pixels
// returns 0. maxColors is clamped first, so 0 behaves as 1 and 1000 as 256.
int32_t OptimizedPalette(const TLinearBitmap& bitmap, TPalette& palette, int32_t maxColors) {
  RequireBgr24(bitmap);
  maxColors = std::clamp(maxColors, 1, kPaletteEntryCount);
  std::vector<TColorBin> bins = BuildBins(bitmap);
  palette = TPalette{};
  if (bins.empty()) return 0;
  std::vector<TBox> boxes = {{0, bins.size(), BoxError(bins, 0, bins.size())}};
  while (static_cast<int32_t>(boxes.size()) < maxColors) {
    // Split the box that holds the most error; boxes of one bin cannot be split.
    auto worst = boxes.end();
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
      if (it->last - it->first > 1 && (worst == boxes.end() || it->error > worst->error)) worst = it;
    // Every box is a single bin, so no further split is possible. An image spanning 5 bins yields
    // 5 entries even when more were allowed.
    if (worst == boxes.end()) break;
    TBox lower{}, upper{};
    // worst holds at least two bins here, so SplitBox always fills lower and upper.
    SplitBox(bins, *worst, lower, upper);
    *worst = lower;
    // The write through worst happens before push_back, which may reallocate and invalidate that
    // iterator.
    boxes.push_back(upper);
  }
  for (size_t i = 0; i < boxes.size(); ++i) palette[i] = BoxMean(bins, boxes[i]);
  return static_cast<int32_t>(boxes.size());
}

void DitherToPalette(const TLinearBitmap& source, TLinearBitmap& dest, const TPalette& palette, TDitherMethod method) {
  RequireBgr24(source);
  // Each output pixel is one palette index byte. The palette is copied in whole, including entries
  // beyond any used count.
  dest.Allocate(source.Width(), source.Height(), TPixelFormat::Indexed8);
  std::memcpy(dest.Palette(), palette.data(), sizeof(TPalette));
  TNearestCache cache(palette);
  switch (method) {
    case TDitherMethod::Burkes: return Diffuse(source, dest, cache, kBurkes, 32, palette);
    case TDitherMethod::FloydSteinberg: return Diffuse(source, dest, cache, kFloydSteinberg, 16, palette);
    default: {
      // Exact nearest entries, each colour searched once.
      std::vector<int16_t> nearest(size_t{1} << 24, -1);
      for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* bgr = source.Row(y);
        uint8_t* out = dest.Row(y);
        for (int32_t x = 0; x < source.Width(); ++x, bgr += 3) {
          // The key uses the pixel's byte order, while MakeColor takes red first, hence bgr[2]
          // first in its call.
          int16_t& entry = nearest[bgr[0] | (bgr[1] << 8) | (static_cast<size_t>(bgr[2]) << 16)];
          if (entry < 0) entry = NearestPaletteIndex(MakeColor(bgr[2], bgr[1], bgr[0]), palette.data());
          out[x] = static_cast<uint8_t>(entry);
        }
      }
    }
  }
}

// A fixed set of 20 colours placed in the last palette slots when QuantizeTo256 is asked to
// include them.
const std::array<TColor, 20> kSystemColors = {
    MakeColor(0, 0, 0),       MakeColor(128, 0, 0),     MakeColor(0, 128, 0),     MakeColor(128, 128, 0),
    MakeColor(0, 0, 128),     MakeColor(128, 0, 128),   MakeColor(0, 128, 128),   MakeColor(192, 192, 192),
    MakeColor(192, 220, 192), MakeColor(166, 202, 240), MakeColor(255, 251, 240), MakeColor(160, 160, 164),
    MakeColor(128, 128, 128), MakeColor(255, 0, 0),     MakeColor(0, 255, 0),     MakeColor(255, 255, 0),
    MakeColor(0, 0, 255),     MakeColor(255, 0, 255),   MakeColor(0, 255, 255),   MakeColor(255, 255, 255)};

void QuantizeTo256(TLinearBitmap& bitmap, TDitherMethod method, bool withSystemColors) {
  // Bgrx32 is converted to Bgr24 first; any other non-Bgr24 format raises in OptimizedPalette.
  if (bitmap.PixelFormat() == TPixelFormat::Bgrx32) bitmap.ConvertTo(TPixelFormat::Bgr24);
  constexpr int32_t kOwnColors = kPaletteEntryCount - static_cast<int32_t>(kSystemColors.size());
  TPalette palette;
  // With the fixed colours the search is limited to 236 entries. Those are written from index 236
  // regardless of how many own colours were found, leaving any gap zero.
  OptimizedPalette(bitmap, palette, withSystemColors ? kOwnColors : kPaletteEntryCount);
  if (withSystemColors)
    for (size_t i = 0; i < kSystemColors.size(); ++i) {
      const TColor color = kSystemColors[i];
      palette[kOwnColors + i] = {BlueOf(color), GreenOf(color), RedOf(color)};
    }
  TLinearBitmap indexed;
  DitherToPalette(bitmap, indexed, palette, method);
  // The bitmap takes over the indexed image and its palette.
  bitmap.MoveFrom(indexed);
}

}  // namespace pixtrel

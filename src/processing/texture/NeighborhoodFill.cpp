/*
 * Fills the unknown pixels of a Bgr24 image layer by layer, growing inward from the known area. A
 * per-pixel state map built once from the mask tells original, filled, queued and unknown pixels
 * apart. FirstFront collects the unknown interior pixels with a known 4-neighbour. Each FillLayer
 * computes every front colour in parallel while the image and states are only read, writes them
 * all afterwards, then queues the unknown 4-neighbours as the next front.
 */
#include "processing/texture/NeighborhoodFill.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

namespace {

// Queued pixels are not Known, so the next front never serves as a source while the current layer
// is computed. Only kOriginal pixels can be match candidates; kLayerFilled ones also feed the
// means and the comparisons.
enum TFillState : uint8_t { kOriginal = 0, kLayerFilled = 64, kQueued = 128, kUnknown = 255 };

struct TDirection {
  int32_t Dx, Dy, Weight;
};

// Axis directions weigh twice the diagonal ones.
constexpr std::array<TDirection, 8> kDirections{
    {{-1, 0, 10}, {1, 0, 10}, {0, -1, 10}, {0, 1, 10}, {-1, 1, 5}, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}}};
constexpr int32_t kMaxMatchSteps = 3;
constexpr int32_t kNoMatch = 765;

struct TPoint {
  int32_t X, Y;
};

class TNeighborhoodFill {
public:
  TNeighborhoodFill(TLinearBitmap& image, const TLinearBitmap& unknownMask, int64_t budget)
      : image_(image), width_(image.Width()), height_(image.Height()), budget_(budget) {
    state_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x) state_[Index(x, y)] = unknownMask.Row(y)[x] != 0 ? kUnknown : kOriginal;
  }

  int32_t CountUnknown() const {
    int32_t count = 0;
    for (const uint8_t state : state_) count += state == kUnknown ? 1 : 0;
    return count;
  }

  std::vector<TPoint> FirstFront() const {
    std::vector<TPoint> front;
    // The loops skip the outermost rows and columns, so the first front never lies on the border;
    // later fronts can, through FillLayer's Inside check.
    for (int32_t y = 1; y < height_ - 1; ++y)
      for (int32_t x = 1; x < width_ - 1; ++x)
        if (state_[Index(x, y)] == kUnknown &&
            (Known(x - 1, y) || Known(x + 1, y) || Known(x, y - 1) || Known(x, y + 1)))
          front.push_back({x, y});
    return front;
  }

  // Computes and writes one layer; returns the next front.
  std::vector<TPoint> FillLayer(const std::vector<TPoint>& front, int32_t layer) {
    std::vector<std::array<uint8_t, 3>> values(front.size());
    ParallelFor(0, static_cast<int32_t>(front.size()) - 1,
                [&](int32_t i) { values[static_cast<size_t>(i)] = PixelValue(front[static_cast<size_t>(i)], layer); });
    // Writing only after the parallel pass makes every pixel of a layer depend on the same earlier
    // state, whatever the thread order.
    for (size_t i = 0; i < front.size(); ++i) {
      uint8_t* pixel = Pixel(front[i].X, front[i].Y);
      for (int32_t channel = 0; channel < 3; ++channel) pixel[channel] = values[i][static_cast<size_t>(channel)];
      state_[Index(front[i].X, front[i].Y)] = kLayerFilled;
    }
    std::vector<TPoint> next;
    for (const TPoint& point : front) {
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t x = point.X + kDirections[static_cast<size_t>(k)].Dx;
        const int32_t y = point.Y + kDirections[static_cast<size_t>(k)].Dy;
        if (!Inside(x, y) || state_[Index(x, y)] != kUnknown) continue;
        // Marking the pixel at once keeps a pixel that borders two front pixels from entering the
        // next front twice.
        state_[Index(x, y)] = kQueued;
        next.push_back({x, y});
      }
    }
    return next;
  }

private:
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool Known(int32_t x, int32_t y) const {
    return Inside(x, y) && (state_[Index(x, y)] == kOriginal || state_[Index(x, y)] == kLayerFilled);
  }
  uint8_t* Pixel(int32_t x, int32_t y) { return image_.Row(y) + static_cast<ptrdiff_t>(x) * 3; }
  const uint8_t* Pixel(int32_t x, int32_t y) const { return image_.Row(y) + static_cast<ptrdiff_t>(x) * 3; }

  // How unlike the surroundings of P, up to three steps out, are those of C, one step out.
  int32_t Dissimilarity(TPoint p, TPoint c, int32_t layer) const {
    int32_t sum = 0, weight = 0;
    // Layer 1 compares one ring, layer 2 two, and from layer 3 on three. The ring at distance step
    // around P is always compared with the single ring one step around C, weighted 3, 2 and 1 for
    // steps 1, 2 and 3.
    for (int32_t step = 1; step <= std::min(kMaxMatchSteps, layer); ++step) {
      for (const TDirection& direction : kDirections) {
        const int32_t px = p.X + step * direction.Dx, py = p.Y + step * direction.Dy;
        const int32_t cx = c.X + direction.Dx, cy = c.Y + direction.Dy;
        if (!Known(px, py) || !Known(cx, cy)) continue;
        const uint8_t* a = Pixel(px, py);
        const uint8_t* b = Pixel(cx, cy);
        // Green counts twice. Three step-1 pairs differing by 30, 60 and 0 give sum 270 and weight
        // 9, so the result is 30 after integer division; a lone step-3 pair, or none, gives
        // kNoMatch.
        const int32_t difference = std::abs(a[0] - b[0]) + 2 * std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        sum += (kMaxMatchSteps + 1 - step) * difference;
        weight += kMaxMatchSteps + 1 - step;
      }
    }
    return weight >= 2 ? sum / weight : kNoMatch;
  }

  TPoint BestMatch(TPoint p, int32_t layer) const {
    TPoint best{0, 0};
    int32_t bestDissimilarity = 0;
    bool found = false;
    int64_t checked = 0;
    // Candidates lie on the rings layer to 2 * layer out in the eight directions, each taken with
    // its eight neighbours and itself. Only original pixels count, and each one examined uses up
    // budget, so a budget of 1 or less stops after the first. Strict less-than keeps the first of
    // equal candidates, and without any original candidate the result stays (0, 0).
    for (int32_t e = layer; e <= 2 * layer; ++e) {
      for (const TDirection& direction : kDirections) {
        for (int32_t offset = 0; offset < 9; ++offset) {
          // The eight directions again as offsets, and (0, 0) last.
          const TDirection shift = offset < 8 ? kDirections[static_cast<size_t>(offset)] : TDirection{0, 0, 0};
          const TPoint c{p.X + e * direction.Dx + shift.Dx, p.Y + e * direction.Dy + shift.Dy};
          if (!Inside(c.X, c.Y) || state_[Index(c.X, c.Y)] != kOriginal) continue;
          const int32_t dissimilarity = Dissimilarity(p, c, layer);
          if (!found || dissimilarity < bestDissimilarity) {
            best = c;
            bestDissimilarity = dissimilarity;
            found = true;
          }
          if (++checked >= budget_) return best;
        }
      }
    }
    return best;
  }

  std::array<uint8_t, 3> WeightedMeanAround(TPoint p, int32_t layer) const {
    // Rings are tried from distance layer inward, and the first ring holding any known pixel
    // decides. An axis pixel of 100 and a diagonal one of 40 give (1000 + 200) / 15 = 80. Pixel
    // (0, 0) is used when no ring has a known pixel.
    for (int32_t a = layer; a >= 1; --a) {
      std::array<int32_t, 3> sums{0, 0, 0};
      int32_t weight = 0;
      for (const TDirection& direction : kDirections) {
        const int32_t x = p.X + a * direction.Dx, y = p.Y + a * direction.Dy;
        if (!Known(x, y)) continue;
        const uint8_t* pixel = Pixel(x, y);
        for (size_t channel = 0; channel < 3; ++channel) sums[channel] += direction.Weight * pixel[channel];
        weight += direction.Weight;
      }
      if (weight > 0)
        return {static_cast<uint8_t>(sums[0] / weight), static_cast<uint8_t>(sums[1] / weight),
                static_cast<uint8_t>(sums[2] / weight)};
    }
    const uint8_t* fallback = Pixel(0, 0);
    return {fallback[0], fallback[1], fallback[2]};
  }

  std::array<uint8_t, 3> PixelValue(TPoint p, int32_t layer) const {
    const TPoint match = BestMatch(p, layer);
    const uint8_t* matched = Pixel(match.X, match.Y);
    const std::array<uint8_t, 3> mean = WeightedMeanAround(p, layer);
    std::array<uint8_t, 3> result{};
    for (size_t channel = 0; channel < 3; ++channel)
      result[channel] = static_cast<uint8_t>((mean[channel] + 3 * matched[channel] + 2) / 4);
    return result;
  }

  TLinearBitmap& image_;
  int32_t width_, height_;
  int64_t budget_;
  std::vector<uint8_t> state_;
};

}  // namespace

void FillFromNeighborhood(TLinearBitmap& image, const TLinearBitmap& unknownMask,
                          const TTextureProgressCallback& progress, int64_t budget) {
  if (!image.HasImage() || image.PixelFormat() != TPixelFormat::Bgr24) throw ELinearBitmap("Unsupported pixel format");
  if (!unknownMask.HasImage() || unknownMask.PixelFormat() != TPixelFormat::Indexed8 ||
      unknownMask.Width() != image.Width() || unknownMask.Height() != image.Height())
    throw ELinearBitmap("Invalid bitmap size");
  TNeighborhoodFill fill(image, unknownMask, budget);
  const int32_t total = fill.CountUnknown();
  if (total == 0) return;
  std::vector<TPoint> front = fill.FirstFront();
  if (front.empty()) throw Exception("Nothing to fill from: the unknown area has no known pixel beside it");
  int32_t filled = 0;
  // The loop ends when a layer queues no new pixel; unknown pixels not 4-connected to the front
  // keep their values.
  for (int32_t layer = 1; !front.empty(); ++layer) {
    const auto layerSize = static_cast<int32_t>(front.size());
    front = fill.FillLayer(front, layer);
    filled += layerSize;
    // The count goes through 64 bits so that filled * 100 cannot overflow. A callback returning
    // false ends the fill with EAbort, and the layers written so far stay in the image.
    ProgressUpdate(static_cast<int32_t>(static_cast<int64_t>(filled) * 100 / total));
    if (progress && !progress({filled, total, true})) throw EAbort();
  }
}

}  // namespace pixtrel

/*
 * Drives a synthesis run. SynthesizeTexture checks the arguments and builds a TSynthesisRun, which
 * copies the image into a canvas and prepares what the method needs: weights, sources or blocks.
 * The run then fills the canvas ring by ring, and the filled pixels are written back, also after
 * an abort. Each ring is computed in parallel into a separate buffer and only then written, so
 * every pixel sees the canvas as it was before its ring. TextureSynthesisOverMask turns a hole
 * mask into the known mask first.
 */
#include "processing/texture/TextureSynthesis.h"

#include <atomic>
#include <thread>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "processing/texture/SourceMatch.h"
#include "processing/texture/TexelBlocks.h"
#include "processing/texture/TextureCanvas.h"
#include "processing/texture/TextureRing.h"
#include "processing/texture/TextureWindow.h"
#include "processing/texture/WindowStatistics.h"

namespace pixtrel {

namespace {

constexpr int32_t kMinTexelSize = 3;
constexpr int32_t kItemsPerReport = 16;

// Only SourceMatch, RandomSourceMatch and BlockMatch get Gaussian weights. The other methods leave
// the weights empty, so every known window pixel weighs 1.
bool UsesWeights(TTextureMethod method) { return method >= TTextureMethod::SourceMatch; }

void CheckArguments(const TLinearBitmap& image, const TLinearBitmap& mask, const TTextureSynthesisOptions& options) {
  if (!image.HasImage() || !mask.HasImage() || mask.PixelFormat() != TPixelFormat::Indexed8 ||
      mask.Width() != image.Width() || mask.Height() != image.Height())
    throw ELinearBitmap("Invalid bitmap size");
  const int32_t size = options.TexelSize;
  if (size < kMinTexelSize || size > kMaxTexelSize || size % 2 == 0)
    throw Exception("Texel size must be an odd number from 3 to 99");
  const bool eightBit = image.PixelFormat() == TPixelFormat::Indexed8;
  // Any value past BlockMatch is rejected, and so is BlockMatch on an Indexed8 image.
  if (options.Method > TTextureMethod::BlockMatch || (options.Method == TTextureMethod::BlockMatch && eightBit))
    throw Exception("Method not supported");
}

int32_t CountUnknown(const TLinearBitmap& mask) {
  int32_t count = 0;
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.Row(y);
    for (int32_t x = 0; x < mask.Width(); ++x) count += row[x] == 0 ? 1 : 0;
  }
  return count;
}

// One run: the canvas, what the chosen method needs, and the progress of the run.
class TSynthesisRun {
public:
  TSynthesisRun(const TLinearBitmap& image, const TLinearBitmap& mask, const TTextureSynthesisOptions& options)
      : options_(options), canvas_(MakeTextureCanvas(image, mask, options.TexelSize)), total_(CountUnknown(mask)) {
    if (UsesWeights(options.Method)) weights_ = GaussianWeights(options.TexelSize);
    if (options.Method == TTextureMethod::SourceMatch || options.Method == TTextureMethod::RandomSourceMatch) {
      sources_ = PrepareMatchSources(options.Sources, image, options.TexelSize);
      int64_t area = 0;
      for (const TMatchSource& source : sources_) area += source.Area();
      if (area == 0) throw Exception("No texture source to match against");
    }
    if (options.Method == TTextureMethod::BlockMatch) {
      // Activity must be in the fourth byte before the block means are taken, and it stays there
      // for the window reads of the fill.
      StoreActivity(canvas_);
      blocks_ = PrepareTexelBlocks(canvas_, options.TexelSize);
    }
  }

  // Fills ring after ring until every unknown pixel has a value; an abort keeps the rings done.
  void Fill() {
    TTextureRings rings(canvas_);
    std::vector<TFillItem> ring = rings.First();
    while (filled_ < total_) {
      // An empty ring while pixels remain means the rest of the unknown area has no known
      // neighbour, so no further ring can form.
      if (ring.empty()) throw Exception("Nothing to fill from: the unknown area has no known pixel beside it");
      ComputeAndWriteRing(ring);
      ring = rings.Next(ring);
    }
  }

  const TTextureCanvas& Canvas() const { return canvas_; }

private:
  void ComputeAndWriteRing(const std::vector<TFillItem>& ring) {
    std::vector<uint32_t> values(ring.size());
    std::atomic<int32_t> computed{0};
    std::atomic<bool> stopping{false};
    const std::thread::id caller = std::this_thread::get_id();
    // Every value of the ring is computed from the canvas as it was before the ring, so the split
    // over the threads cannot change the result.
    ParallelFor(0, static_cast<int32_t>(ring.size()) - 1, [&](int32_t i) {
      if (stopping.load(std::memory_order_relaxed)) return;
      // Each thread keeps one window and reuses its storage; ReadWindow clears it for every pixel.
      thread_local TTextureWindow window;
      values[static_cast<size_t>(i)] = ComputeValue(ring[static_cast<size_t>(i)], window);
      const int32_t done = computed.fetch_add(1, std::memory_order_relaxed) + 1;
      // Only the calling thread reports, after every 16 items computed in total. When the callback
      // returns false, the flag makes the remaining iterations return at once, and the thrown
      // EAbort leaves this ring unwritten.
      if (std::this_thread::get_id() == caller && done % kItemsPerReport == 0 && !Report(filled_ + done, false)) {
        stopping.store(true, std::memory_order_relaxed);
        throw EAbort();
      }
    });
    // The ring is written only after every value is computed. Marking it filled makes it known for
    // the next ring and selects it for StoreTextureCanvas.
    for (size_t i = 0; i < ring.size(); ++i) {
      const int64_t index = canvas_.Index(ring[i].X, ring[i].Y);
      canvas_.Pixels[index] = values[i];
      canvas_.State[index] = kCanvasFilled;
    }
    filled_ += static_cast<int32_t>(ring.size());
    // Repaint is true because a whole ring has reached the canvas; an abort here keeps the ring
    // just written.
    if (!Report(filled_, true)) throw EAbort();
  }

  uint32_t ComputeValue(TFillItem item, TTextureWindow& window) const {
    ReadWindow(canvas_, item, weights_, window);
    TSeededRandom random = PixelRandom(options_.Seed, item);
    switch (options_.Method) {
      case TTextureMethod::Median: return MedianOfWindow(window);
      case TTextureMethod::Average: return AverageOfWindow(window);
      case TTextureMethod::Stochastic: return RandomOfWindow(window, random);
      case TTextureMethod::SourceMatch:
        return SearchSources(sources_, window, {.Threshold = -1, .Budget = options_.CandidateBudget}, random);
      case TTextureMethod::RandomSourceMatch: {
        // Three channels, each within the tolerance, at every known position.
        const double tolerance = options_.MatchTolerance;
        // Weight sum times three squared tolerances; e.g. WeightSum 3000 and tolerance 2 give 3000
        // * 3 * 4 = 36000.
        const int64_t threshold = RoundToInt64(static_cast<double>(window.WeightSum) * 3 * tolerance * tolerance);
        return SearchSources(sources_, window, {.Threshold = threshold, .Budget = options_.CandidateBudget}, random);
      }
      case TTextureMethod::BlockMatch:
        return SearchTexelBlocks(canvas_, blocks_, window, options_.TexelSize, options_.CandidateBudget);
    }
    return 0;
  }

  bool Report(int32_t filled, bool repaint) const {
    // The percentage of total_ is computed in 64 bits; e.g. 50 of 200 filled gives 25.
    ProgressUpdate(static_cast<int32_t>(static_cast<int64_t>(filled) * 100 / total_));
    return !options_.Progress || options_.Progress({filled, total_, repaint});
  }

  const TTextureSynthesisOptions& options_;
  TTextureCanvas canvas_;
  int32_t total_;
  int32_t filled_ = 0;
  std::vector<int32_t> weights_;
  std::vector<TMatchSource> sources_;
  std::vector<TTexelBlock> blocks_;
};

}  // namespace

void SynthesizeTexture(TLinearBitmap& image, TLinearBitmap& mask, const TTextureSynthesisOptions& options) {
  CheckArguments(image, mask, options);
  // With nothing unknown, the image and mask stay untouched and no canvas is built.
  if (CountUnknown(mask) == 0) return;
  TSynthesisRun run(image, mask, options);
  try {
    run.Fill();
  } catch (const EAbort&) {
    // The rings filled before the abort are written back before EAbort goes on to the caller.
    StoreTextureCanvas(run.Canvas(), image, mask);
    throw;
  }
  StoreTextureCanvas(run.Canvas(), image, mask);
}

void TextureSynthesisOverMask(TLinearBitmap& image, const TLinearBitmap& holeMask,
                              const TTextureSynthesisOptions& options) {
  if (!holeMask.HasImage() || holeMask.PixelFormat() != TPixelFormat::Indexed8)
    throw ELinearBitmap("Unsupported pixel format");
  TLinearBitmap mask(holeMask.Width(), holeMask.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < holeMask.Height(); ++y) {
    const uint8_t* hole = holeMask.Row(y);
    uint8_t* known = mask.Row(y);
    // Non-zero hole bytes become 0 (unknown) and all others 255 (known). The size check against
    // the image happens in SynthesizeTexture.
    for (int32_t x = 0; x < holeMask.Width(); ++x) known[x] = hole[x] != 0 ? 0 : 255;
  }
  TTextureSynthesisOptions chosen = options;
  const bool matching =
      options.Method == TTextureMethod::SourceMatch || options.Method == TTextureMethod::RandomSourceMatch;
  // Matching without sources on a colour image searches the image itself. 8-bit images keep their
  // method, since BlockMatch cannot serve them.
  if (matching && options.Sources.empty() && image.PixelFormat() != TPixelFormat::Indexed8)
    chosen.Method = TTextureMethod::BlockMatch;
  SynthesizeTexture(image, mask, chosen);
}

}  // namespace pixtrel

/*
 * Turns each source into a flat array of 32-bit pixels with a rectangle of candidate centres, then
 * scans all sources as one numbered run of candidates. When the combined area exceeds the budget,
 * only every step-th candidate is compared, and the stride carries over from one source to the
 * next. The scan keeps the best distance and, for a random match, one candidate drawn from those
 * within the threshold.
 */
#include "processing/texture/SourceMatch.h"

#include <algorithm>
#include <limits>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "processing/texture/TextureCanvas.h"

namespace pixtrel {

int64_t TMatchSource::Area() const {
  // An empty or inverted rectangle counts as 0, so a source smaller than a texel adds no
  // candidates.
  return static_cast<int64_t>(std::max(0, Right - Left)) * static_cast<int64_t>(std::max(0, Bottom - Top));
}

namespace {

TMatchSource ConvertSource(const TTextureSource& source, int32_t half) {
  const TLinearBitmap& image = *source.Image;
  TMatchSource result;
  result.Width = image.Width();
  result.Pixels.resize(static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()));
  const int32_t pixelSize = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x)
      result.Pixels[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)] =
          ReadCanvasPixel(row + static_cast<ptrdiff_t>(x) * pixelSize, pixelSize);
  }
  // All four bounds at 0 mean the whole image; a given rectangle is still shrunk to keep half a
  // texel from each edge.
  const bool whole = source.Left == 0 && source.Top == 0 && source.Right == 0 && source.Bottom == 0;
  result.Left = whole ? half : std::max(source.Left, half);
  result.Top = whole ? half : std::max(source.Top, half);
  result.Right = whole ? image.Width() - half : std::min(source.Right, image.Width() - half);
  result.Bottom = whole ? image.Height() - half : std::min(source.Bottom, image.Height() - half);
  return result;
}

// Best-match bookkeeping of one search, with the random choice among the acceptable candidates
// done by reservoir sampling so that no list of them is kept.
struct TSearchResult {
  int64_t BestDistance = std::numeric_limits<int64_t>::max();
  uint32_t BestValue = 0;
  int64_t Accepted = 0;
  uint32_t AcceptedValue = 0;
};

}  // namespace

std::vector<TMatchSource> PrepareMatchSources(std::span<const TTextureSource> sources, const TLinearBitmap& target,
                                              int32_t texelSize) {
  std::vector<TMatchSource> prepared;
  for (const TTextureSource& source : sources) {
    // A null image ends the list, and the sources after it are ignored.
    if (source.Image == nullptr) break;
    if (source.Image->PixelSize() != target.PixelSize() || !source.Image->HasImage())
      throw ELinearBitmap("Unsupported pixel format");
    prepared.push_back(ConvertSource(source, texelSize / 2));
  }
  return prepared;
}

uint32_t SearchSources(std::span<const TMatchSource> sources, const TTextureWindow& window, const TSourceSearch& search,
                       TSeededRandom& random) {
  int64_t total = 0;
  for (const TMatchSource& source : sources) total += source.Area();
  const int64_t budget = std::max<int64_t>(1, search.Budget);
  // Step is the ceiling of total / budget: 1000 candidates and budget 300 give step 4, so 250 of
  // them are compared.
  const int64_t step = total > budget ? (total + budget - 1) / budget : 1;
  TSearchResult result;
  int64_t sourceStart = 0;  // global number of the source's first candidate
  for (const TMatchSource& source : sources) {
    const int64_t area = source.Area();
    const int32_t width = source.Right - source.Left;
    // Starts at the next multiple of step in the global numbering: a source whose first candidate
    // is number 10, with step 4, begins at local 2, which is global 12.
    for (int64_t local = (step - sourceStart % step) % step; local < area; local += step) {
      const auto x = static_cast<int32_t>(source.Left + local % width);
      const auto y = static_cast<int32_t>(source.Top + local / width);
      const uint32_t* centre = source.Pixels.data() + static_cast<int64_t>(y) * source.Width + x;
      // The limit handed to WindowDistance is the best distance so far, but never below Threshold
      // + 1.
      const int64_t limit = std::max(result.BestDistance, search.Threshold + 1);
      const int64_t distance = WindowDistance(window, centre, source.Width, TMatchChannels::Color, limit);
      if (distance < result.BestDistance) {
        result.BestDistance = distance;
        result.BestValue = *centre;
      }
      // The k-th accepted candidate replaces the kept one when Below(k) returns 0.
      if (distance <= search.Threshold && random.Below(static_cast<uint32_t>(++result.Accepted)) == 0)
        result.AcceptedValue = *centre;
    }
    sourceStart += area;
  }
  const uint32_t value = result.Accepted >= 2 ? result.AcceptedValue : result.BestValue;
  // With a single accepted candidate the best match is returned instead. The top byte of the
  // returned pixel is cleared.
  return value & 0xFFFFFFu;
}

}  // namespace pixtrel

#include "processing/resize/DoubleBitmap.h"

#include <cstring>
#include <optional>
#include <vector>

#include "image/RowPointers.h"
#include "processing/resize/GammaMidpointTable.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

// The means of two and four, plain or gamma-correct.
class TDoubledRows::TMeans {
public:
  explicit TMeans(double gamma) {
    if (gamma == 1) return;
    table_.emplace(gamma);
    midpoints_.emplace(*table_, gamma);
  }
  uint8_t Two(uint8_t a, uint8_t b) const {
    return midpoints_ ? midpoints_->Mean(a, b) : static_cast<uint8_t>((a + b + 1) >> 1);
  }
  uint8_t Four(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const {
    return table_ ? GammaMeanOfFour(*table_, a, b, c, d) : static_cast<uint8_t>((a + b + c + d + 2) >> 2);
  }

private:
  std::optional<TGammaTable> table_;
  std::optional<TGammaMidpointTable> midpoints_;
};

namespace {

using TMeans = TDoubledRows::TMeans;

// A source row spread over 2W destination pixels: the pixels at odd columns, means of two
// between them, the first pixel repeated at column 0.
void SpreadRow(const uint8_t* row, int32_t width, int32_t channels, const TMeans& means, uint8_t* out) {
  for (int32_t c = 0; c < channels; ++c) {
    out[c] = row[c];
    for (int32_t x = 0; x + 1 < width; ++x) {
      const uint8_t here = row[x * channels + c], next = row[(x + 1) * channels + c];
      out[(2 * x + 1) * channels + c] = here;
      out[(2 * x + 2) * channels + c] = means.Two(here, next);
    }
    out[(2 * width - 1) * channels + c] = row[(width - 1) * channels + c];
  }
}

// The row between source rows Upper and Lower: means of two under the odd columns, means of
// four between them.
void BlendRows(const uint8_t* upper, const uint8_t* lower, int32_t width, int32_t channels, const TMeans& means,
               uint8_t* out) {
  for (int32_t c = 0; c < channels; ++c) {
    out[c] = means.Two(upper[c], lower[c]);
    for (int32_t x = 0; x + 1 < width; ++x) {
      const int32_t here = x * channels + c, next = here + channels;
      out[(2 * x + 1) * channels + c] = means.Two(upper[here], lower[here]);
      out[(2 * x + 2) * channels + c] = means.Four(upper[here], upper[next], lower[here], lower[next]);
    }
    const int32_t last = (width - 1) * channels + c;
    out[(2 * width - 1) * channels + c] = means.Two(upper[last], lower[last]);
  }
}

}  // namespace

void DoubleBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  RequireGrayOrColor(source);
  const TMeans means(gamma);
  const int32_t width = source.Width(), height = source.Height(), channels = source.PixelSize();
  AllocateLike(source, dest, 2 * width, 2 * height);
  const std::vector<const uint8_t*> rows = RowPointers(source);
  // Source row y writes destination rows 2y + 1 and (below the last row) 2y + 2; the last
  // source row's own row 2H - 1 is replaced by the copy below, except for a source one row high,
  // which has nothing else to fill row 1.
  ForEachDestRow(
      dest, 0, height - 1,
      [&](int32_t y) {
        if (y + 1 < height || height == 1)
          SpreadRow(rows[static_cast<size_t>(y)], width, channels, means, dest.Row(2 * y + 1));
        if (y + 1 < height)
          BlendRows(rows[static_cast<size_t>(y)], rows[static_cast<size_t>(y + 1)], width, channels, means,
                    dest.Row(2 * y + 2));
      },
      16);
  // Through a copy: a file-mapped Dest keeps only one row address valid at a time.
  const size_t rowBytes = static_cast<size_t>(2 * width * channels);
  std::vector<uint8_t> row(rowBytes);
  std::memcpy(row.data(), dest.Row(1), rowBytes);
  std::memcpy(dest.Row(0), row.data(), rowBytes);
  std::memcpy(row.data(), dest.Row(2 * height - 2), rowBytes);
  std::memcpy(dest.Row(2 * height - 1), row.data(), rowBytes);
}

TDoubledRows::TDoubledRows(TRowStream<uint8_t>& source, int32_t channels, double gamma)
    : TRowByRow<uint8_t>(2 * source.Width(), 2 * source.Height()),
      source_(source),
      channels_(channels),
      means_(std::make_unique<const TMeans>(gamma)) {}

TDoubledRows::~TDoubledRows() = default;

void TDoubledRows::MakeRow(int32_t y, uint8_t* out) {
  // Odd rows spread a source row, even rows blend two; row 0 and the last row repeat their
  // neighbour, which is the spread first row when the source is one row high.
  const int32_t pixels = Width() / 2 / channels_, height = source_.Height();
  const int32_t last = 2 * height - 1;
  if (y == 0 || (y == last && height == 1)) return SpreadRow(source_.Row(0), pixels, channels_, *means_, out);
  const int32_t lower = y == last ? height - 1 : y / 2;
  if (y % 2 == 1 && y != last) return SpreadRow(source_.Row(lower), pixels, channels_, *means_, out);
  const uint8_t* lowerRow = source_.Row(lower);
  BlendRows(source_.Row(lower - 1), lowerRow, pixels, channels_, *means_, out);
}

}  // namespace pixtrel

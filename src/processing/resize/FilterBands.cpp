#include "processing/resize/FilterBands.h"

#include <algorithm>

#include "processing/resize/FilterPasses.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// Destination rows per band: the source rows two bands share are filtered across twice.
constexpr int32_t kBandRows = 128;
// Source rows filtered across together.
constexpr int32_t kRowBlock = 8;

using TTap = TLineFilterResampleData::TTap;

// The lowest and highest source row of every destination row's taps; both only grow.
struct TTapSpan {
  int32_t first;
  int32_t last;
};

std::vector<TTapSpan> TapSpans(const TLineFilterResampleData& down) {
  std::vector<TTapSpan> spans(static_cast<size_t>(down.OutputLength()));
  for (int32_t y = 0; y < down.OutputLength(); ++y) {
    const std::vector<TTap>& taps = down.Taps(y);
    const auto [lowest, highest] =
        std::minmax_element(taps.begin(), taps.end(), [](const TTap& a, const TTap& b) { return a.index < b.index; });
    spans[static_cast<size_t>(y)] = {lowest->index, highest->index};
  }
  return spans;
}

// Source rows filtered across, row r in slot r modulo the slot count: enough slots for the
// widest span of taps plus the block filtered past it.
class TAcrossRing {
public:
  TAcrossRing(int32_t slots, size_t rowLength) : slots_(slots), rowLength_(rowLength) {
    values_.resize(static_cast<size_t>(slots) * rowLength);
  }

  float* Row(int32_t row) { return values_.data() + static_cast<size_t>(row % slots_) * rowLength_; }

private:
  int32_t slots_;
  size_t rowLength_;
  std::vector<float> values_;
};

// What every band shares.
struct TBandJob {
  const std::vector<const uint8_t*>& sourceRows;
  int32_t width;
  int32_t channels;
  const TSampleCoding& coding;
  const TLineFilterResampleData& across;
  const TLineFilterResampleData& down;
  const std::vector<TTapSpan>& spans;
  int32_t ringSlots;
};

void FilterBand(const TBandJob& job, TLinearBitmap& dest, int32_t firstRow, int32_t lastRow) {
  const size_t rowLength = static_cast<size_t>(dest.Width()) * static_cast<size_t>(job.channels);
  TAcrossRing ring(job.ringSlots, rowLength);
  std::vector<const float*> tapRows;
  std::vector<float> weights;
  const int32_t height = static_cast<int32_t>(job.sourceRows.size());
  int32_t next = job.spans[static_cast<size_t>(firstRow)].first;  // the first row not yet filtered across
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    for (; next <= job.spans[static_cast<size_t>(y)].last; next += kRowBlock) {
      float* out[kRowBlock];
      for (int32_t r = 0; r < kRowBlock; ++r) out[r] = ring.Row(std::min(next + r, height - 1));
      FilterRowBlock(job.sourceRows, next, job.width, job.channels, job.coding, job.across, out);
    }
    tapRows.clear();
    weights.clear();
    for (const TTap& tap : job.down.Taps(y)) {
      tapRows.push_back(ring.Row(tap.index));
      weights.push_back(tap.weight);
    }
    FilterColumnRow(tapRows.data(), weights.data(), tapRows.size(), rowLength, job.coding, dest.Row(y));
  }
}

}  // namespace

void FilterBands(const std::vector<const uint8_t*>& sourceRows, int32_t width, const TSampleCoding& coding,
                 const TLineFilterResampleData& across, const TLineFilterResampleData& down, TLinearBitmap& dest) {
  const std::vector<TTapSpan> spans = TapSpans(down);
  int32_t widest = 0;
  for (const TTapSpan& span : spans) widest = std::max(widest, span.last - span.first + 1);
  const TBandJob job{sourceRows, width, dest.PixelSize(), coding, across, down, spans, widest + kRowBlock};
  const int32_t bands = (dest.Height() + kBandRows - 1) / kBandRows;
  ForEachDestRow(
      dest, 0, bands - 1,
      [&](int32_t band) {
        const int32_t first = band * kBandRows;
        FilterBand(job, dest, first, std::min(first + kBandRows, dest.Height()) - 1);
      },
      1);
}

}  // namespace pixtrel

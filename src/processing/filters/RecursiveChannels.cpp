#include "processing/filters/RecursiveChannels.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "base/PixelRounding.h"
#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/GammaIndexLanes.h"
#include "image/GammaTable.h"
#include "image/RowProgress.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveQuads.h"
#include "processing/filters/ChannelRendering.h"

namespace pixtrel {

namespace {

using namespace recursive_quads;  // NOLINT(google-build-using-namespace): the kernels of this file

// A channel's bytes as the values the smoothing works on and back: through the power curve of a
// gamma table and its inverse, or as they are.
struct TSampleCurve {
  std::array<double, 256> Values;
  const TGammaTable* Gamma;

  explicit TSampleCurve(const TGammaTable* gamma) : Values(), Gamma(gamma) {
    for (int32_t i = 0; i < 256; ++i) Values[i] = gamma != nullptr ? gamma->ToLinear(static_cast<uint8_t>(i)) : i;
  }
  // The values of the 256 bytes, or none when they are the bytes themselves.
  const double* Table() const { return Gamma != nullptr ? Values.data() : nullptr; }
  uint8_t Byte(double value) const { return Gamma != nullptr ? Gamma->FromLinear(value) : ClampByteQuick(value); }
};

// What the work on one band needs: the channel and how its results become bytes (the curve of
// the smoothing, the range the high-pass is rendered over), the filter, the band's buffers and
// where it starts.
struct TBandJob {
  const TByteChannel& Channel;
  const TSampleCurve& Curve;
  const TPole<double>& Pole;
  bool SmoothRows;
  TBand Band;
  int32_t FirstRow;
  double RenderMin = 0, RenderMax = 0;
};

// ClampRoundQuad of four values as 32-bit integers.
[[gnu::always_inline]] inline __m128i LevelsOfQuad(const double* values) {
  using TIntQuad = int32_t __attribute__((vector_size(16)));
  return reinterpret_cast<__m128i>(__builtin_convertvector(ClampRoundQuad(LoadQuad(values)), TIntQuad));
}

// TGammaTable::FromLinear of four values.
[[gnu::always_inline]] inline void GammaBytesOfQuad(const TGammaTable& gamma, const double* values, uint8_t* bytes) {
  const TIndexLanes index = FromLinearIndices(LoadQuad(values));
  const uint8_t* table = gamma.FromLinearTable();
  for (int32_t lane = 0; lane < kQuadLanes; ++lane) bytes[lane] = table[index[lane]];
}

// One row of values (Width of them) into the channel's bytes: sixteen at a time where the curve
// is the identity, four through the gamma table.
[[gnu::always_inline]] inline void StoreRow(const TSampleCurve& curve, const double* __restrict values, int32_t width,
                                            uint8_t* __restrict bytes) {
  constexpr int32_t kRun = 4 * kQuadLanes;
  int32_t x = 0;
  if (curve.Gamma == nullptr) {
    for (; x + kRun <= width; x += kRun) {
      const __m128i low = _mm_packs_epi32(LevelsOfQuad(values + x), LevelsOfQuad(values + x + 4));
      const __m128i high = _mm_packs_epi32(LevelsOfQuad(values + x + 8), LevelsOfQuad(values + x + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + x), _mm_packus_epi16(low, high));
    }
  } else {
    for (; x + kQuadLanes <= width; x += kQuadLanes) GammaBytesOfQuad(*curve.Gamma, values + x, bytes + x);
  }
  for (; x < width; ++x) bytes[x] = curve.Byte(values[x]);
}

// Rows only (or nothing to smooth): the band is finished in one go, each row taken out of the
// grouped buffer into Row (Width values) and stored.
[[gnu::always_inline]] inline void FinishRowBand(const TBandJob& job, double* row) {
  FillBand(job.Band, job.Channel.Row(job.FirstRow), job.Channel.Stride, job.Curve.Table());
  if (job.SmoothRows) FilterBandRows(job.Band, QuadSteps<TSmoothSteps>(job.Pole));
  for (int32_t j = 0; j < job.Band.Count; ++j) {
    const double* grouped = job.Band.GroupedAt(j, 0);
    for (int32_t x = 0; x < job.Band.Width; ++x) row[x] = grouped[static_cast<ptrdiff_t>(x) * kQuadLanes];
    StoreRow(job.Curve, row, job.Band.Width, job.Channel.Row(job.FirstRow + j));
  }
}

// The filters of the two-pass form: the smoothing (rows first, then columns on their results) or
// the high-pass sum (rows and columns of the same values, added).
enum class TChannelFilter { Smooth, HighPassSum };

// The way down: the band's rows smoothed (for the smoothing), then the forward column states
// advanced through it. Checkpoint gets the states the band starts from; the first band starts
// them at its first row.
template <TChannelFilter kFilter>
[[gnu::always_inline]] inline void DescendBand(const TBandJob& job, double* states, double* checkpoint) {
  FillBand(job.Band, job.Channel.Row(job.FirstRow), job.Channel.Stride, job.Curve.Table());
  if (kFilter == TChannelFilter::Smooth && job.SmoothRows) FilterBandRows(job.Band, QuadSteps<TSmoothSteps>(job.Pole));
  if (job.FirstRow == 0)
    for (int32_t x = 0; x < job.Band.Width; ++x) states[x] = *job.Band.GroupedAt(0, x);
  std::copy_n(states, job.Band.Width, checkpoint);
  if constexpr (kFilter == TChannelFilter::Smooth)
    BandColumnsForward<TSmoothSteps>(job.Band, states, nullptr, job.Pole);
  else
    BandColumnsForward<THighPassSteps>(job.Band, states, nullptr, job.Pole);
}

// The way up: the band's forward column outputs made again from its checkpoint into Rows, the
// backward states taken up through them (the last band starts them at its forward outputs); the
// high-pass adds the band's row results to them; the results go to the channel's bytes.
template <TChannelFilter kFilter>
[[gnu::always_inline]] inline void AscendBand(const TBandJob& job, double* checkpoint, double* backward, double* rows,
                                              bool lastBand) {
  FillBand(job.Band, job.Channel.Row(job.FirstRow), job.Channel.Stride, job.Curve.Table());
  if (kFilter == TChannelFilter::Smooth && job.SmoothRows) FilterBandRows(job.Band, QuadSteps<TSmoothSteps>(job.Pole));
  const int32_t width = job.Band.Width, count = job.Band.Count;
  if constexpr (kFilter == TChannelFilter::Smooth) {
    BandColumnsForward<TSmoothSteps>(job.Band, checkpoint, rows, job.Pole);
    if (lastBand) std::copy_n(rows + static_cast<ptrdiff_t>(count - 1) * width, width, backward);
    BandColumnsBackward<TSmoothSteps>(rows, width, count, backward, job.Pole);
    for (int32_t j = 0; j < count; ++j)
      StoreRow(job.Curve, rows + static_cast<ptrdiff_t>(j) * width, width, job.Channel.Row(job.FirstRow + j));
  } else {
    BandColumnsForward<THighPassSteps>(job.Band, checkpoint, rows, job.Pole);
    if (lastBand) std::copy_n(rows + static_cast<ptrdiff_t>(count - 1) * width, width, backward);
    BandColumnsBackward<THighPassSteps>(rows, width, count, backward, job.Pole);
    FilterBandRows(job.Band, QuadSteps<THighPassSteps>(job.Pole));
    AddBandRows(job.Band, rows);  // rows := row results + column results
    RenderRowsIntoChannel(rows, width, count, job.RenderMin, job.RenderMax, job.Channel, job.FirstRow);
  }
}

// The band works, compiled for AVX2 and for the baseline from the same source.
[[gnu::target("avx2")]] void FinishRowBandAvx2(const TBandJob& job, double* row) { FinishRowBand(job, row); }
void FinishRowBandBaseline(const TBandJob& job, double* row) { FinishRowBand(job, row); }
template <TChannelFilter kFilter>
[[gnu::target("avx2")]] void DescendBandAvx2(const TBandJob& job, double* states, double* checkpoint) {
  DescendBand<kFilter>(job, states, checkpoint);
}
template <TChannelFilter kFilter>
void DescendBandBaseline(const TBandJob& job, double* states, double* checkpoint) {
  DescendBand<kFilter>(job, states, checkpoint);
}
template <TChannelFilter kFilter>
[[gnu::target("avx2")]] void AscendBandAvx2(const TBandJob& job, double* checkpoint, double* backward, double* rows,
                                            bool lastBand) {
  AscendBand<kFilter>(job, checkpoint, backward, rows, lastBand);
}
template <TChannelFilter kFilter>
void AscendBandBaseline(const TBandJob& job, double* checkpoint, double* backward, double* rows, bool lastBand) {
  AscendBand<kFilter>(job, checkpoint, backward, rows, lastBand);
}

int32_t BandCount(int32_t height) { return (height + kBandRows - 1) / kBandRows; }

// The grouped buffer of a channel's bands.
std::vector<double> GroupedBuffer(const TByteChannel& channel) {
  return std::vector<double>(static_cast<size_t>(kBandRows) * channel.Width);
}

TBand BandAt(std::vector<double>& grouped, const TByteChannel& channel, int32_t band) {
  return {grouped.data(), channel.Width, std::min(kBandRows, channel.Height - band * kBandRows)};
}

// A filter of the two-pass form on one channel: one pass down the channel keeps the forward
// column states at the top of every band, one pass up makes each band's results from them. The
// rows of a band are filtered again on the way up, which costs less than keeping them. Job
// gives everything but the band.
template <TChannelFilter kFilter>
void FilterChannelInTwoPasses(const TBandJob& job, TRowProgress& progress) {
  const TByteChannel& channel = job.Channel;
  const bool avx2 = ProcessorHasAvx2();
  const int32_t width = channel.Width, bands = BandCount(channel.Height);
  std::vector<double> grouped = GroupedBuffer(channel);
  std::vector<double> states(width), backward(width);
  std::vector<double> checkpoints(static_cast<size_t>(bands) * width);
  std::vector<double> rows(static_cast<size_t>(std::min(kBandRows, channel.Height)) * width);
  auto jobAt = [&](int32_t band) {
    TBandJob at = job;
    at.Band = BandAt(grouped, channel, band);
    at.FirstRow = band * kBandRows;
    return at;
  };
  for (int32_t band = 0; band < bands; ++band) {
    double* checkpoint = checkpoints.data() + static_cast<ptrdiff_t>(band) * width;
    (avx2 ? DescendBandAvx2<kFilter> : DescendBandBaseline<kFilter>)(jobAt(band), states.data(), checkpoint);
    progress.StepDone();
  }
  for (int32_t band = bands - 1; band >= 0; --band) {
    double* checkpoint = checkpoints.data() + static_cast<ptrdiff_t>(band) * width;
    (avx2 ? AscendBandAvx2<kFilter> : AscendBandBaseline<kFilter>)(jobAt(band), checkpoint, backward.data(),
                                                                   rows.data(), band == bands - 1);
    progress.StepDone();
  }
}

// Each channel through FilterChannelInTwoPasses, side by side.
template <TChannelFilter kFilter>
void FilterChannelsInTwoPasses(std::span<const TByteChannel> channels, const TSampleCurve& curve,
                               const TPole<double>& pole, bool smoothRows, double renderMin, double renderMax,
                               int32_t firstPercent, int32_t lastPercent) {
  const int32_t channelCount = static_cast<int32_t>(channels.size());
  TRowProgress progress(static_cast<int64_t>(channelCount) * BandCount(channels[0].Height) * 2, firstPercent,
                        lastPercent);
  ParallelFor(0, channelCount - 1, [&](int32_t c) {
    const TBandJob job{channels[c], curve, pole, smoothRows, TBand{}, 0, renderMin, renderMax};
    FilterChannelInTwoPasses<kFilter>(job, progress);
  });
}

// Smoothing along rows only, or none (the bytes still go through the curve and back): bands in
// parallel, each thread with a buffer of its own.
void SmoothChannelRows(const TByteChannel& channel, const TSampleCurve& curve, const TPole<double>& pole,
                       bool smoothRows, TRowProgress& progress) {
  const bool avx2 = ProcessorHasAvx2();
  ForEachRun(BandCount(channel.Height), [&](int32_t firstBand, int32_t lastBand) {
    std::vector<double> grouped = GroupedBuffer(channel), row(channel.Width);
    for (int32_t band = firstBand; band <= lastBand; ++band) {
      const TBandJob job{channel, curve, pole, smoothRows, BandAt(grouped, channel, band), band * kBandRows};
      (avx2 ? FinishRowBandAvx2 : FinishRowBandBaseline)(job, row.data());
      progress.StepDone();
    }
  });
}

}  // namespace

void SmoothByteChannels(std::span<const TByteChannel> channels, int32_t direction, const TGammaTable* gamma, double x,
                        int32_t firstPercent, int32_t lastPercent) {
  if (channels.empty() || channels[0].Width <= 0 || channels[0].Height <= 0) return;
  const TSampleCurve curve(gamma);
  const TPole<double> pole(direction == kBothDirections ? x / 4 : x / 2);
  const bool smoothRows = x > 0 && FiltersRows(direction), smoothColumns = x > 0 && FiltersColumns(direction);
  if (!smoothColumns) {
    TRowProgress progress(static_cast<int64_t>(channels.size()) * BandCount(channels[0].Height), firstPercent,
                          lastPercent);
    for (const TByteChannel& channel : channels) SmoothChannelRows(channel, curve, pole, smoothRows, progress);
    return;
  }
  FilterChannelsInTwoPasses<TChannelFilter::Smooth>(channels, curve, pole, smoothRows, 0, 0, firstPercent, lastPercent);
}

void HighPassByteChannels(std::span<const TByteChannel> channels, double x, double renderMin, double renderMax,
                          int32_t firstPercent, int32_t lastPercent) {
  if (channels.empty() || channels[0].Width <= 0 || channels[0].Height <= 0) return;
  const TSampleCurve asTheyAre(nullptr);
  FilterChannelsInTwoPasses<TChannelFilter::HighPassSum>(channels, asTheyAre, TPole<double>(x / 4), false, renderMin,
                                                         renderMax, firstPercent, lastPercent);
}

}  // namespace pixtrel

#pragma once
// A forward-and-backward filter along the columns of a map without keeping its forward results.
// The backward half needs the forward value of every row below before it can start, which a
// plain run keeps in a whole map. Here a first run keeps only the states of both halves where
// they enter every band of kCheckpointRows rows (the forward state at its top, the backward state
// at its bottom); a band's results are then computed again from those states alone, in any order
// and on any thread: the same operations on the same values, so the same doubles as the plain
// run. Memory: two rows of states per band instead of the map.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveLanes.h"

namespace pixtrel {

// Rows of a band: its column results (Width x kCheckpointRows doubles) stay in the cache while
// the rows of the band are worked on.
constexpr int32_t kCheckpointRows = 32;

inline int32_t CheckpointBandCount(int32_t height) { return (height + kCheckpointRows - 1) / kCheckpointRows; }

// Body(First, Last) over items 0 ... Count - 1 in parallel runs of neighbouring items, one run
// per thread: a run sets up its working buffers once for all its items.
inline void ForEachRun(int32_t count, const std::function<void(int32_t, int32_t)>& body) {
  if (count <= 0) return;
  const int32_t runs = std::min(count, WorkerThreadCount(1, 16));
  ParallelFor(0, runs - 1, [&](int32_t run) { body(count * run / runs, count * (run + 1) / runs - 1); });
}

// Body(FirstBand, LastBand) over the bands of a map Height rows tall, in runs (ForEachRun).
inline void ForEachBandRun(int32_t height, const std::function<void(int32_t, int32_t)>& body) {
  ForEachRun(CheckpointBandCount(height), body);
}

// Steps: a pair of halves as in RecursiveLanes.h (TSmoothSteps, THighPassSteps) in doubles.
// Input: Width x Height elements of any arithmetic type, rows Stride elements apart.
template <typename TSteps, typename TIn>
class TColumnCheckpoints {
public:
  TColumnCheckpoints(const TSteps& steps, const TIn* in, int64_t stride, int32_t width, int32_t height)
      : steps_(steps), in_(in), stride_(stride), width_(width), height_(height) {}

  // Runs the filter down and up every column once, bands of columns in parallel, keeping the
  // states.
  void Record() {
    const size_t states = static_cast<size_t>(CheckpointBandCount(height_)) * width_;
    forward_.resize(states);
    backward_.resize(states);
    const int32_t columnBands = (width_ + kLaneCount - 1) / kLaneCount;
    ForEachRun(columnBands, [&](int32_t firstBand, int32_t lastBand) {
      const std::unique_ptr<double[]> strip(new double[static_cast<size_t>(height_) * kLaneCount]);
      for (int32_t band = firstBand; band <= lastBand; ++band) {
        const int32_t first = band * kLaneCount;
        const int32_t count = std::min(kLaneCount, width_ - first);
        if (ProcessorHasAvx2())
          RecordColumnsAvx2(first, count, strip);
        else
          RecordColumns(first, count, strip);
      }
    });
  }

  // The column results of band Band (rows Band x kCheckpointRows ... at most Height - 1) into Out,
  // whose row I holds the results of the band's row I, rows OutStride elements apart.
  void Replay(int32_t band, double* out, int64_t outStride) const {
    if (ProcessorHasAvx2())
      ReplayAvx2(band, out, outStride);
    else
      ReplayLanes(band, out, outStride);
  }

private:
  // The lanes of a band of columns side by side in vector registers: AVX2 where the processor
  // has it, from the same source.
  [[gnu::target("avx2")]] void ReplayAvx2(int32_t band, double* out, int64_t outStride) const {
    ReplayLanes(band, out, outStride);
  }
  [[gnu::target("avx2")]] void RecordColumnsAvx2(int32_t first, int32_t count, const std::unique_ptr<double[]>& strip) {
    RecordColumns(first, count, strip);
  }

  [[gnu::always_inline]] void ReplayLanes(int32_t band, double* out, int64_t outStride) const {
    for (int32_t first = 0; first < width_; first += kLaneCount) {
      const int32_t count = std::min(kLaneCount, width_ - first);
      const TColumnLanes<double> lanes{out + first, outStride};
      TLaneStates<double> s = States(forward_, band, first, count);
      ForwardLanes(steps_, Input(band, first), lanes, Shape(band, count), s);
      s = States(backward_, band, first, count);
      BackwardLanes(steps_, lanes, Shape(band, count), s);
    }
  }

  TLaneShape Shape(int32_t band, int32_t lanes) const {
    return {lanes, std::min(kCheckpointRows, height_ - band * kCheckpointRows)};
  }
  TColumnLanes<const TIn> Input(int32_t band, int32_t firstColumn) const {
    return {in_ + band * kCheckpointRows * stride_ + firstColumn, stride_};
  }
  TLaneStates<double> States(const std::vector<double>& store, int32_t band, int32_t first, int32_t count) const {
    TLaneStates<double> s{};
    std::copy_n(store.begin() + static_cast<ptrdiff_t>(band) * width_ + first, count, s.begin());
    return s;
  }
  void Keep(std::vector<double>& store, int32_t band, int32_t first, int32_t count, const TLaneStates<double>& s) {
    std::copy_n(s.begin(), count, store.begin() + static_cast<ptrdiff_t>(band) * width_ + first);
  }

  // Down the columns First ... First + Count - 1 into Strip (Height x kLaneCount), keeping the forward
  // state at the top of each band, then up the strip keeping the backward state at the bottom of
  // each band.
  [[gnu::always_inline]] void RecordColumns(int32_t first, int32_t count, const std::unique_ptr<double[]>& strip) {
    const int32_t bands = CheckpointBandCount(height_);
    TLaneStates<double> s{};
    for (int32_t j = 0; j < count; ++j) s[j] = Input(0, first)(0, j);
    for (int32_t band = 0; band < bands; ++band) {
      Keep(forward_, band, first, count, s);
      ForwardLanes(steps_, Input(band, first), StripLanes(strip, band), Shape(band, count), s);
    }
    for (int32_t j = 0; j < count; ++j) s[j] = StripLanes(strip, 0)(height_ - 1, j);
    for (int32_t band = bands - 1; band >= 0; --band) {
      Keep(backward_, band, first, count, s);
      BackwardLanes(steps_, StripLanes(strip, band), Shape(band, count), s);
    }
  }
  static TColumnLanes<double> StripLanes(const std::unique_ptr<double[]>& strip, int32_t band) {
    return {strip.get() + static_cast<ptrdiff_t>(band) * kCheckpointRows * kLaneCount, kLaneCount};
  }

  TSteps steps_;
  const TIn* in_;
  int64_t stride_;
  int32_t width_;
  int32_t height_;
  std::vector<double> forward_;   // forward state before the band's first row, per band and column
  std::vector<double> backward_;  // backward state before the band's last row, per band and column
};

}  // namespace pixtrel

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
#include <utility>
#include <vector>

#include "base/ProcessorFeatures.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveLanes.h"
#include "maps/filters/RecursiveQuads.h"

namespace pixtrel {

// Rows of a band: its column results (Width x kCheckpointRows doubles) stay in the cache while
// the rows of the band are worked on.
constexpr int32_t kCheckpointRows = 32;

inline int32_t CheckpointBandCount(int32_t height) { return (height + kCheckpointRows - 1) / kCheckpointRows; }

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
      const std::unique_ptr<double[]> strips(new double[static_cast<size_t>(height_) * kLaneCount * kRecordGroup]);
      for (int32_t band = firstBand; band <= lastBand; band += kRecordGroup) {
        const int32_t bands = std::min(kRecordGroup, lastBand + 1 - band);
        if (ProcessorHasAvx2())
          RecordColumnsAvx2(band, bands, strips.get());
        else
          RecordColumns(band, bands, strips.get());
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
  [[gnu::target("avx2")]] void RecordColumnsAvx2(int32_t firstBand, int32_t bands, double* strips) {
    RecordColumns(firstBand, bands, strips);
  }

  [[gnu::always_inline]] void ReplayLanes(int32_t band, double* out, int64_t outStride) const {
    for (int32_t first = 0; first < width_; first += kLaneCount) {
      const int32_t count = std::min(kLaneCount, width_ - first);
      const TColumnLanes<double> lanes{out + first, outStride};
      TLaneStates<double> s = States(forward_, band, first, count);
      const int32_t rows = Shape(band, count).Steps;
      if (count == kLaneCount) {  // the usual whole band of columns, in quads
        recursive_quads::ForwardColumnQuads(steps_, &Input(band, first)(0, 0), stride_, out + first, outStride, rows,
                                            s);
        s = States(backward_, band, first, count);
        recursive_quads::BackwardColumnQuads(steps_, out + first, outStride, rows, s);
        continue;
      }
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

  // Asks for columns First ... Last of the rows of band RowBand ahead of their use: the rows lie
  // a whole row apart, in different pages, which the processor does not fetch ahead by itself.
  void PrefetchRows(int32_t rowBand, int32_t first, int32_t last) const {
    const int32_t rows = std::min(kCheckpointRows, height_ - rowBand * kCheckpointRows);
    for (int32_t i = 0; i < rows; ++i) {
      __builtin_prefetch(&Input(rowBand, first)(i, 0));
      __builtin_prefetch(&Input(rowBand, std::min(last, width_ - 1))(i, 0));
    }
  }

  // Bands of columns recorded together: the rows of one band lie a whole row apart, so that each
  // row read is a new page and cache line; a group reads neighbouring columns of the same rows
  // one after another.
  static constexpr int32_t kRecordGroup = 4;

  // Down the columns of column bands FirstBand ... FirstBand + Bands - 1 (Bands <= kRecordGroup),
  // each into a strip of Strips (Height x kLaneCount each), keeping the forward state at the top
  // of each band of rows; then up the strips keeping the backward state at the bottom of each.
  [[gnu::always_inline]] void RecordColumns(int32_t firstBand, int32_t bands, double* strips) {
    const int32_t rowBands = CheckpointBandCount(height_);
    std::array<TLaneStates<double>, kRecordGroup> s{};
    auto columns = [&](int32_t b) {
      const int32_t first = (firstBand + b) * kLaneCount;
      return std::pair{first, std::min(kLaneCount, width_ - first)};
    };
    auto strip = [&](int32_t b, int32_t rowBand) {
      return TColumnLanes<double>{
          strips + (static_cast<ptrdiff_t>(b) * height_ + rowBand * kCheckpointRows) * kLaneCount, kLaneCount};
    };
    for (int32_t b = 0; b < bands; ++b) {
      const auto [first, count] = columns(b);
      for (int32_t j = 0; j < count; ++j) s[b][j] = Input(0, first)(0, j);
    }
    for (int32_t rowBand = 0; rowBand < rowBands; ++rowBand) {
      if (rowBand + 1 < rowBands)
        PrefetchRows(rowBand + 1, columns(0).first, columns(bands - 1).first + kLaneCount - 1);
      for (int32_t b = 0; b < bands; ++b) {
        const auto [first, count] = columns(b);
        Keep(forward_, rowBand, first, count, s[b]);
        const TLaneShape shape = Shape(rowBand, count);
        if (count == kLaneCount)  // the usual whole band of columns, in quads
          recursive_quads::ForwardColumnQuads(steps_, &Input(rowBand, first)(0, 0), stride_, &strip(b, rowBand)(0, 0),
                                              kLaneCount, shape.Steps, s[b]);
        else
          ForwardLanes(steps_, Input(rowBand, first), strip(b, rowBand), shape, s[b]);
      }
    }
    for (int32_t b = 0; b < bands; ++b) {
      const auto [first, count] = columns(b);
      for (int32_t j = 0; j < count; ++j) s[b][j] = strip(b, 0)(height_ - 1, j);
      for (int32_t rowBand = rowBands - 1; rowBand >= 0; --rowBand) {
        Keep(backward_, rowBand, first, count, s[b]);
        const TLaneShape shape = Shape(rowBand, count);
        if (count == kLaneCount)
          recursive_quads::BackwardColumnQuads(steps_, &strip(b, rowBand)(0, 0), kLaneCount, shape.Steps, s[b]);
        else
          BackwardLanes(steps_, strip(b, rowBand), shape, s[b]);
      }
    }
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

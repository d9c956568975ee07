#include "maps/filters/RecursiveFilters.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/ProcessorFeatures.h"
#include "maps/filters/RecursiveCheckpoints.h"
#include "maps/filters/RecursiveLanes.h"
#include "maps/filters/RecursiveQuads.h"

namespace pixtrel {

namespace {

// Bands of rows: Source rows First ... First + Count - 1 as lanes.
template <typename T>
TRowLanes<T> RowBand(T* base, int64_t stride, int32_t first, int32_t count) {
  TRowLanes<T> lanes{};
  for (int32_t j = 0; j < count; ++j) lanes.Rows[j] = base + (first + j) * stride;
  return lanes;
}

// Filter(InLanes, OutLanes, Shape) over every band of rows or of columns of a Width x Height map,
// bands in parallel. A filter that works in place ignores OutLanes (In = Out).
template <typename TIn, typename TOut, typename TLaneFilter>
void FilterRows(TIn* in, int64_t inStride, TOut* out, int32_t width, int32_t height, const TLaneFilter& filter) {
  ForEachBand(height, kLaneCount, [&](int32_t first, int32_t count) {
    filter(RowBand(in, inStride, first, count), RowBand(out, width, first, count), TLaneShape{count, width});
  });
}
template <typename TIn, typename TOut, typename TLaneFilter>
void FilterRows(TIn* in, TOut* out, int32_t width, int32_t height, const TLaneFilter& filter) {
  FilterRows(in, width, out, width, height, filter);
}
template <typename TIn, typename TOut, typename TLaneFilter>
void FilterColumns(TIn* in, TOut* out, int32_t width, int32_t height, const TLaneFilter& filter) {
  ForEachBand(width, kLaneCount, [&](int32_t first, int32_t count) {
    filter(TColumnLanes<TIn>{in + first, width}, TColumnLanes<TOut>{out + first, width}, TLaneShape{count, height});
  });
}

template <typename TMap>
void SmoothMap(TMap& map, int32_t direction, double x) {
  using T = std::remove_reference_t<decltype(*map.Elements())>;
  if (!(x > 0) || map.Empty()) return;
  const TPole<T> pole(direction == kBothDirections ? x / 4 : x / 2);
  T* base = map.Elements();
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  auto smooth = [&](const auto& lanes, const auto&, TLaneShape shape) { SmoothLanes(lanes, shape, pole); };
  if (FiltersRows(direction)) FilterRows(base, base, width, height, smooth);
  if (FiltersColumns(direction)) FilterColumns(base, base, width, height, smooth);
}

// Runs a lane filter (input lanes, output lanes, shape) over rows into RowResult and over columns
// into ColumnResult, and settles the no-result-maps case: the map becomes the one result or the
// sum.
template <typename TMap, typename TLaneFilter>
void TwoAxisFilter(TMap& map, int32_t direction, TMap* rowResult, TMap* columnResult, double x,
                   const TLaneFilter& filterLanes) {
  using T = std::remove_reference_t<decltype(*map.Elements())>;
  const bool intoMap = rowResult == nullptr && columnResult == nullptr;
  TMap rowsOwn;
  TMap columnsOwn;
  if (intoMap) {
    if (FiltersRows(direction)) rowResult = &rowsOwn;
    if (FiltersColumns(direction)) columnResult = &columnsOwn;
  }
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  const T* source = map.Elements();
  // A result that is the map itself would overwrite samples the filter still reads.
  TMap sourceCopy;
  if (rowResult == &map || columnResult == &map) {
    sourceCopy = map;
    source = sourceCopy.Elements();
  }
  for (TMap* result :
       {FiltersRows(direction) ? rowResult : nullptr, FiltersColumns(direction) ? columnResult : nullptr}) {
    if (result == nullptr) continue;
    result->SetSize(width, height);
    if (!(x > 0)) result->ClearElements();
  }
  if (x > 0 && !map.Empty()) {
    if (FiltersRows(direction) && rowResult != nullptr) {
      T* out = rowResult->Elements();
      FilterRows(source, out, width, height, filterLanes);
    }
    if (FiltersColumns(direction) && columnResult != nullptr) {
      T* out = columnResult->Elements();
      FilterColumns(source, out, width, height, filterLanes);
    }
  }
  if (!intoMap) return;
  if (direction == kRowsOnly) {
    map.MoveFrom(rowsOwn);
  } else if (direction == kColumnsOnly) {
    map.MoveFrom(columnsOwn);
  } else if (direction == kBothDirections) {
    T* target = map.Elements();
    const T* rows = rowsOwn.Elements();
    const T* columns = columnsOwn.Elements();
    for (int32_t i = 0; i < map.Count(); ++i) target[i] = rows[i] + columns[i];
  }
}

// The row high-pass of In's rows FirstRow ... FirstRow + Count - 1 (Count <= kBandRows) added to
// Sums (Count rows of Width, the column results): Sums := row result + Sums. The rows are filtered
// in quads of four rows in Grouped (kBandRows x Width doubles).
template <typename TIn>
[[gnu::always_inline]] inline void AddRowHighPass(const TIn* in, int64_t stride, int32_t firstRow, int32_t count,
                                                  int32_t width, const TPole<double>& pole, double* sums,
                                                  double* grouped) {
  using namespace recursive_quads;  // NOLINT(google-build-using-namespace)
  const TBand band{grouped, width, count};
  FillBand(band, in + firstRow * stride, stride);
  FilterBandRows(band, QuadSteps<THighPassSteps>(pole));
  AddBandRows(band, sums);
}

template <typename TIn>
[[gnu::target("avx2")]] void AddRowHighPassAvx2(const TIn* in, int64_t stride, int32_t firstRow, int32_t count,
                                                int32_t width, const TPole<double>& pole, double* sums,
                                                double* grouped) {
  AddRowHighPass(in, stride, firstRow, count, width, pole, sums, grouped);
}
template <typename TIn>
void AddRowHighPassBaseline(const TIn* in, int64_t stride, int32_t firstRow, int32_t count, int32_t width,
                            const TPole<double>& pole, double* sums, double* grouped) {
  AddRowHighPass(in, stride, firstRow, count, width, pole, sums, grouped);
}

// The row high-pass plus the column high-pass of In (Width x Height, rows Stride elements apart),
// as TwoAxisFilter sums them for kBothDirections, handed to Consume a band of rows at a time: the
// column results come from checkpoints (RecursiveCheckpoints.h), the row results are computed as
// the band needs them, so no map of the whole image is made.
template <typename TIn>
void StreamHighPassSumOf(const TIn* in, int64_t stride, int32_t width, int32_t height, double x,
                         const THighPassBands& consume) {
  if (width <= 0 || height <= 0) return;
  const TPole<double> pole(x / 4);
  TColumnCheckpoints columns(THighPassSteps<double>{pole}, in, stride, width, height);
  if (x > 0) columns.Record();
  ForEachBandRun(height, [&](int32_t firstBand, int32_t lastBand) {
    TFloatMap sums;
    std::vector<double> grouped(static_cast<size_t>(recursive_quads::kBandRows) * width);
    const auto addRows = ProcessorHasAvx2() ? AddRowHighPassAvx2<TIn> : AddRowHighPassBaseline<TIn>;
    for (int32_t band = firstBand; band <= lastBand; ++band) {
      const int32_t first = band * kCheckpointRows;
      const int32_t count = std::min(kCheckpointRows, height - first);
      sums.SetSize(width, count);
      if (!(x > 0)) {
        sums.ClearElements();
        consume(first, sums);
        continue;
      }
      columns.Replay(band, sums.Elements(), width);
      for (int32_t top = 0; top < count; top += recursive_quads::kBandRows)
        addRows(in, stride, first + top, std::min(recursive_quads::kBandRows, count - top), width, pole,
                sums.RowAt(top), grouped.data());
      consume(first, sums);
    }
  });
}

// Result := the high-pass sum of In, streamed into a whole map.
template <typename TIn>
void HighPassSumOf(const TIn* in, int64_t stride, int32_t width, int32_t height, double x, TFloatMap& result) {
  result.SetSize(width, height);
  StreamHighPassSumOf(in, stride, width, height, x, [&](int32_t first, const TFloatMap& sums) {
    std::copy_n(sums.Elements(), sums.Count(), result.RowAt(first));
  });
}

}  // namespace

void Smooth(TFloatMap& map, int32_t direction, double x) { SmoothMap(map, direction, x); }
void Smooth(TFloatMap32& map, int32_t direction, double x) { SmoothMap(map, direction, x); }

void HighPass(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x) {
  if (direction == kBothDirections && rowResult == nullptr && columnResult == nullptr) {
    TFloatMap sum;
    HighPassSum(map, x, sum);
    return map.MoveFrom(sum);
  }
  const TPole<double> pole(x / 4);
  TwoAxisFilter(map, direction, rowResult, columnResult, x,
                [&](const auto& in, const auto& out, TLaneShape shape) { HighPassLanes(in, out, shape, pole); });
}

void HighPassSum(const TFloatMap& map, double x, TFloatMap& result) {
  HighPassSumOf(map.Elements(), map.Width(), map.Width(), map.Height(), x, result);
}

void HighPassSum(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, double x, TFloatMap& result) {
  HighPassSumOf(pixels, stride, width, height, x, result);
}

void StreamHighPassSum(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, double x,
                       const THighPassBands& consume) {
  StreamHighPassSumOf(pixels, stride, width, height, x, consume);
}

void EdgeMagnitude(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x) {
  const TPole<double> pole(x);
  TwoAxisFilter(map, direction, rowResult, columnResult, x,
                [&](const auto& in, const auto& out, TLaneShape shape) { EdgeMagnitudeLanes(in, out, shape, pole); });
}

void EdgeMagnitude(TFloatMap32& map, int32_t direction, TFloatMap32* rowResult, TFloatMap32* columnResult, double x) {
  const TPole<float> pole(x);
  TwoAxisFilter(map, direction, rowResult, columnResult, x,
                [&](const auto& in, const auto& out, TLaneShape shape) { EdgeMagnitudeLanes(in, out, shape, pole); });
}

}  // namespace pixtrel

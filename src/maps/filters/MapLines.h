#pragma once
// Runs a one-dimensional filter over every row or every column of a map, split over the cores.
// A line is handed to the filter as a strided view, so the same filter code serves rows and
// columns; each line is written only by the thread that filters it, and every line sees the same
// operations in the same order whatever the split, so one and many threads give equal results.
#include <cstdint>
#include <functional>

namespace pixtrel {

// Elements Base[0], Base[Stride], ... Base[(Length - 1) * Stride].
template <typename T>
struct TMapLine {
  T* Base;
  int64_t Stride;
  int32_t Length;
  T& operator[](int32_t i) const { return Base[i * Stride]; }
};

// Directions of the separable map filters: both axes, rows only (along x), columns only (along y).
enum TFilterDirection : int32_t { kBothDirections = 0, kRowsOnly = 1, kColumnsOnly = 2 };

inline bool FiltersRows(int32_t direction) { return direction == kBothDirections || direction == kRowsOnly; }
inline bool FiltersColumns(int32_t direction) { return direction == kBothDirections || direction == kColumnsOnly; }

// Line number Line of a map Width x Height whose elements start at Base: a row or a column.
template <typename T>
TMapLine<T> RowLine(T* base, int32_t width, int32_t row) {
  return {base + static_cast<int64_t>(row) * width, 1, width};
}
template <typename T>
TMapLine<T> ColumnLine(T* base, int32_t width, int32_t height, int32_t column) {
  return {base + column, width, height};
}

// Body(Line) for every row 0 ... Height - 1, in parallel, blocks of at least 16 rows.
void ForEachRow(int32_t height, const std::function<void(int32_t)>& body);
// Body(Column) for every column 0 ... Width - 1, in parallel over bands of neighbouring columns
// (a band shares cache lines).
void ForEachColumn(int32_t width, const std::function<void(int32_t)>& body);
// Body(First, Count) for bands of at most BandSize neighbouring rows or columns covering
// 0 ... Size - 1, in parallel. Filters that step through a whole band at once keep several
// independent lines in flight (rows) or read whole cache lines (columns).
void ForEachBand(int32_t size, int32_t bandSize, const std::function<void(int32_t, int32_t)>& body);
// Body(First, Last) over items 0 ... Count - 1 in parallel runs of neighbouring items, one run
// per thread: a run sets up its working buffers once for all its items.
void ForEachRun(int32_t count, const std::function<void(int32_t, int32_t)>& body);

}  // namespace pixtrel

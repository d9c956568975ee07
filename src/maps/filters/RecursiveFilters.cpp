#include "maps/filters/RecursiveFilters.h"

#include <array>
#include <cmath>

namespace pixtrel {

namespace {

// Pole weight and gain in the element type, so that single maps are filtered in single precision.
template <typename T>
struct TPole {
  T Beta;
  T Gain;
  explicit TPole(double beta) : Beta(static_cast<T>(beta)), Gain(static_cast<T>(1.0 / (beta + 1.0))) {}
};

template <typename T>
void HighPassLine(const TMapLine<const T>& in, const TMapLine<T>& out, const TPole<T>& pole) {
  T s = in[0];
  for (int32_t i = 0; i < in.Length; ++i) {
    s = pole.Gain * (pole.Beta * s + in[i]);
    out[i] = in[i] - s;
  }
  T back = out[in.Length - 1];
  for (int32_t i = in.Length - 1; i >= 0; --i) {
    back = pole.Gain * (out[i] + pole.Beta * back);
    out[i] = out[i] - back;
  }
}

template <typename T>
void EdgeMagnitudeLine(const TMapLine<const T>& in, const TMapLine<T>& out, const TPole<T>& pole) {
  // The backward states go to Out first; the forward run then replaces each by the difference.
  T s = in[in.Length - 1];
  for (int32_t i = in.Length - 1; i >= 0; --i) {
    s = pole.Gain * (pole.Beta * s + in[i]);
    out[i] = s;
  }
  s = in[0];
  for (int32_t i = 0; i < in.Length; ++i) {
    s = pole.Gain * (pole.Beta * s + in[i]);
    out[i] = std::abs(s - out[i]);
  }
}

// Smoothing of a band of Count (at most kSmoothBand) neighbouring lines at once: each line sees
// exactly the steps of a line-by-line run, in the same order, but stepping all lines of the band
// together keeps independent chains in flight (rows) or walks whole cache lines and lets the
// compiler use vector instructions (columns).
constexpr int32_t kSmoothBand = 16;

template <typename T>
void SmoothColumnBand(T* base, int32_t width, int32_t height, int32_t first, int32_t count, const TPole<T>& pole) {
  std::array<T, kSmoothBand> s;
  for (int32_t j = 0; j < count; ++j) s[j] = base[first + j];
  auto stepRow = [&](int32_t y) {
    T* row = base + static_cast<int64_t>(y) * width + first;
    for (int32_t j = 0; j < count; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + row[j]);
      row[j] = s[j];
    }
  };
  for (int32_t y = 0; y < height; ++y) stepRow(y);
  for (int32_t y = height - 1; y >= 0; --y) stepRow(y);
}

template <typename T>
void SmoothRowBand(T* base, int32_t width, int32_t first, int32_t count, const TPole<T>& pole) {
  std::array<T, kSmoothBand> s;
  std::array<T*, kSmoothBand> rows;
  for (int32_t j = 0; j < count; ++j) {
    rows[j] = base + static_cast<int64_t>(first + j) * width;
    s[j] = rows[j][0];
  }
  auto stepColumn = [&](int32_t x) {
    for (int32_t j = 0; j < count; ++j) {
      s[j] = pole.Gain * (pole.Beta * s[j] + rows[j][x]);
      rows[j][x] = s[j];
    }
  };
  for (int32_t x = 0; x < width; ++x) stepColumn(x);
  for (int32_t x = width - 1; x >= 0; --x) stepColumn(x);
}

template <typename TMap>
void SmoothMap(TMap& map, int32_t direction, double x) {
  using T = std::remove_reference_t<decltype(*map.Elements())>;
  if (!(x > 0) || map.Empty()) return;
  const TPole<T> pole(direction == kBothDirections ? x / 4 : x / 2);
  T* base = map.Elements();
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  if (FiltersRows(direction))
    ForEachBand(height, kSmoothBand,
                [&](int32_t first, int32_t count) { SmoothRowBand<T>(base, width, first, count, pole); });
  if (FiltersColumns(direction))
    ForEachBand(width, kSmoothBand,
                [&](int32_t first, int32_t count) { SmoothColumnBand<T>(base, width, height, first, count, pole); });
}

// Runs a line filter (input line, output line) over rows into RowResult and over columns into
// ColumnResult, and settles the no-result-maps case: the map becomes the one result or the sum.
template <typename TMap, typename TLineFilter>
void TwoAxisFilter(TMap& map, int32_t direction, TMap* rowResult, TMap* columnResult, double x,
                   const TLineFilter& filterLine) {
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
      ForEachRow(height, [&](int32_t y) { filterLine(RowLine(source, width, y), RowLine(out, width, y)); });
    }
    if (FiltersColumns(direction) && columnResult != nullptr) {
      T* out = columnResult->Elements();
      ForEachColumn(width, [&](int32_t c) {
        filterLine(ColumnLine(source, width, height, c), ColumnLine(out, width, height, c));
      });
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

}  // namespace

void Smooth(TFloatMap& map, int32_t direction, double x) { SmoothMap(map, direction, x); }
void Smooth(TFloatMap32& map, int32_t direction, double x) { SmoothMap(map, direction, x); }

void HighPass(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x) {
  const TPole<double> pole(x / 4);
  TwoAxisFilter(map, direction, rowResult, columnResult, x,
                [&](const TMapLine<const double>& in, const TMapLine<double>& out) { HighPassLine(in, out, pole); });
}

void EdgeMagnitude(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x) {
  const TPole<double> pole(x);
  TwoAxisFilter(
      map, direction, rowResult, columnResult, x,
      [&](const TMapLine<const double>& in, const TMapLine<double>& out) { EdgeMagnitudeLine(in, out, pole); });
}

void EdgeMagnitude(TFloatMap32& map, int32_t direction, TFloatMap32* rowResult, TFloatMap32* columnResult, double x) {
  const TPole<float> pole(x);
  TwoAxisFilter(map, direction, rowResult, columnResult, x,
                [&](const TMapLine<const float>& in, const TMapLine<float>& out) { EdgeMagnitudeLine(in, out, pole); });
}

}  // namespace pixtrel

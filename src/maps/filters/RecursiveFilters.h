#pragma once
// One-pole recursive filters on maps, run forward and backward along rows and columns: an
// exponential smoothing, the matching high-pass and an edge magnitude. A strength X > 0 gives a
// pole weight beta and a gain c = 1 / (1 + beta); one step is s := c (beta s + v), a running mean
// that forgets with factor beta / (1 + beta). Cost is independent of X.
// Direction: kBothDirections (0), kRowsOnly (1), kColumnsOnly (2) (MapLines.h); any other value
// filters nothing.
#include <cstdint>
#include <functional>

#include "maps/FloatMap.h"
#include "maps/FloatMap32.h"
#include "maps/filters/MapLines.h"

namespace pixtrel {

// Smooths the map in place: each row left to right and back, then each column top to bottom and
// back (as Direction selects), with beta = X / 4 for both directions, X / 2 for one. X <= 0 leaves
// the map unchanged.
void Smooth(TFloatMap& map, int32_t direction, double x);
void Smooth(TFloatMap32& map, int32_t direction, double x);

// High-pass along rows into RowResult and along columns into ColumnResult (each sized like the
// map; only those Direction selects are written), beta = X / 4. With no result maps the map
// itself becomes the row result (Direction 1), the column result (2) or their sum (0). X <= 0
// gives zero results.
void HighPass(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x);

// HighPass of Map in both directions with no result maps, into Result (sized here, not Map):
// the row high-pass plus the column high-pass. Without whole maps of the two results, and with
// Result's buffer kept when it has Map's size already.
void HighPassSum(const TFloatMap& map, double x, TFloatMap& result);
// The same for the map of an 8-bit plane (Width x Height bytes, rows Stride bytes apart), without
// making that map.
void HighPassSum(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, double x, TFloatMap& result);

// Consume(FirstRow, Sums): Sums holds the high-pass sum of rows FirstRow ... FirstRow +
// Sums.Height() - 1, all columns. Called from several threads at once, for bands of neighbouring
// rows in no set order; Sums is valid during the call only.
using THighPassBands = std::function<void(int32_t firstRow, const TFloatMap& sums)>;
// HighPassSum of an 8-bit plane handed over band by band, without a map of the whole result.
void StreamHighPassSum(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, double x,
                       const THighPassBands& consume);

// |forward smoothing - backward smoothing| along rows and columns, beta = X; results as for
// HighPass. Large where the map changes quickly, 0 on flat parts.
void EdgeMagnitude(TFloatMap& map, int32_t direction, TFloatMap* rowResult, TFloatMap* columnResult, double x);
void EdgeMagnitude(TFloatMap32& map, int32_t direction, TFloatMap32* rowResult, TFloatMap32* columnResult, double x);

}  // namespace pixtrel

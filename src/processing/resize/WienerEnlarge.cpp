#include "processing/resize/WienerEnlarge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "image/GammaTable.h"
#include "image/ProgressUpdate.h"
#include "image/RowPointers.h"
#include "image/RowStream.h"
#include "maps/FloatMap.h"
#include "maps/interpolation/WienerRowDoubler.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// Byte <-> linear value through the gamma curve; gamma 1 keeps the plain values and rounds.
class TGammaCurve {
public:
  explicit TGammaCurve(double gamma) {
    if (gamma != 1) table_.emplace(gamma);
  }
  double ToLinear(uint8_t value) const { return table_ ? table_->ToLinear(value) : value; }
  uint8_t FromLinear(double value) const {
    if (table_) return table_->FromLinear(value);
    if (!(value >= 0)) return 0;
    return value >= 255 ? 255 : static_cast<uint8_t>(RoundHalfEvenNonNegative(value));
  }

private:
  std::optional<TGammaTable> table_;
};

TFloatMap MapFromGray(const TLinearBitmap& gray, const TGammaCurve& curve) {
  TFloatMap map(gray.Width(), gray.Height());
  for (int32_t y = 0; y < gray.Height(); ++y) {
    const uint8_t* row = gray.Row(y);
    double* out = map.RowAt(y);
    for (int32_t x = 0; x < gray.Width(); ++x) out[x] = curve.ToLinear(row[x]);
  }
  return map;
}

// Linear values back to bytes through the gamma curve.
class TBytesFromLinear final : public TRowByRow<uint8_t> {
public:
  TBytesFromLinear(TRowStream<double>& source, const TGammaCurve& curve)
      : TRowByRow<uint8_t>(source.Width(), source.Height()), source_(source), curve_(curve) {}

protected:
  void MakeRow(int32_t y, uint8_t* out) override {
    const double* row = source_.Row(y);
    for (int32_t x = 0; x < Width(); ++x) out[x] = curve_.FromLinear(row[x]);
  }

private:
  TRowStream<double>& source_;
  const TGammaCurve& curve_;
};

// How many doublings take Width x Height over NewWidth x NewHeight; a doubled size past the
// int32 range raises EInvalidBitmapSize.
int32_t DoublingsToCover(int32_t width, int32_t height, int32_t newWidth, int32_t newHeight) {
  int32_t doublings = 0;
  for (int64_t w = width, h = height; w < newWidth || h < newHeight; w *= 2, h *= 2) {
    if (2 * w > INT32_MAX || 2 * h > INT32_MAX) RaiseInvalidBitmapSize();
    ++doublings;
  }
  return doublings;
}

// Each doubling may leave its last row and column unpredicted, and the next doubling spreads
// that band to 2m + 1: the band is 2^doublings - 1 wide.
int32_t UnpredictedMargin(int32_t doublings) { return (1 << doublings) - 1; }

void ReportRowProgress(int32_t y, int32_t height, int32_t& reported) {
  const auto percent = static_cast<int32_t>(int64_t{y} * 100 / height);
  if (percent == reported) return;
  reported = percent;
  ProgressUpdate(percent);
}

// Trims the unpredicted band away from the doubled Rows unless the new size needs those samples,
// then resamples to the new size into Dest (in Like's format and palette). A reduction by more
// than half along an axis, the one case where the doubled rows far outnumber the result's,
// takes them one at a time; any other resize holds at most four times the result.
void TrimAndFinish(TRowStream<uint8_t>& rows, const TLinearBitmap& like, int32_t margin, int32_t newWidth,
                   int32_t newHeight, double gamma, TLinearBitmap& dest) {
  const int32_t width = std::max(newWidth, rows.Width() - margin);
  const int32_t height = std::max(newHeight, rows.Height() - margin);
  int32_t reported = -1;
  if (ChooseResizeBlock(TPixelFormat::Indexed8, like.IsGrayScale(), width, height, newWidth, newHeight) ==
      TResizeBlock::Box) {
    AllocateLike(like, dest, newWidth, newHeight);
    TBoxRowReducer reducer(width, height, dest, gamma);
    for (int32_t y = 0; y < height; ++y) {
      reducer.AddRow(rows.Row(y));
      ReportRowProgress(y, height, reported);
    }
    return;
  }
  TLinearBitmap plane;
  AllocateLike(like, plane, width, height);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(plane.Row(y), rows.Row(y), static_cast<size_t>(width));
    ReportRowProgress(y, height, reported);
  }
  ResizeBitmapInPlace(plane, newWidth, newHeight, gamma);
  dest.MoveFrom(plane);
}

std::vector<const double*> MapRows(const TFloatMap& map) {
  std::vector<const double*> rows;
  for (int32_t y = 0; y < map.Height(); ++y) rows.push_back(map.RowAt(y));
  return rows;
}

// One run of the doublings, each given the range Ranges[d] of the map it doubles, streamed into
// the result. True when every doubled map that was doubled again turned out to have the range
// its doubling was given; otherwise the first wrong range is corrected and the run must be
// repeated.
bool DoubleAndFinish(const TFloatMap& map, int32_t order, std::vector<TValueRange>& ranges, const TGammaCurve& curve,
                     int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest) {
  const auto doublings = static_cast<int32_t>(ranges.size());
  TStoredRows<double> source(MapRows(map), map.Width());
  std::vector<std::unique_ptr<TWienerRowDoubler>> doublers;
  TRowStream<double>* rows = &source;
  for (const TValueRange& range : ranges) {
    doublers.push_back(std::make_unique<TWienerRowDoubler>(*rows, order, range));
    rows = doublers.back().get();
  }
  TBytesFromLinear bytes(*rows, curve);
  TLinearBitmap like;
  like.Allocate(1, 1, TPixelFormat::Indexed8);
  TrimAndFinish(bytes, like, UnpredictedMargin(doublings), newWidth, newHeight, gamma, dest);
  // The ranges cover every row, also those the trim or a constant map left unread; the rows
  // run forward only, so the later doublings go first.
  for (int32_t d = doublings - 2; d >= 0; --d) {
    TWienerRowDoubler& doubledAgain = *doublers[static_cast<size_t>(d)];
    doubledAgain.Row(doubledAgain.Height() - 1);
  }
  for (int32_t d = 1; d < doublings; ++d) {
    const TValueRange& made = doublers[static_cast<size_t>(d - 1)]->MadeRange();
    if (made == ranges[static_cast<size_t>(d)]) continue;
    ranges[static_cast<size_t>(d)] = made;
    return false;
  }
  return true;
}

void EnlargeGrayPlane(const TLinearBitmap& gray, int32_t newWidth, int32_t newHeight, double gamma, int32_t order,
                      TLinearBitmap& dest) {
  const TGammaCurve curve(gamma);
  const TFloatMap map = MapFromGray(gray, curve);
  ProgressUpdate(1);
  // Each doubling's fit depends on the smallest and largest element of the whole map it
  // doubles, which is not there yet when the doubled rows stream on. New samples are weighted
  // means of their neighbours, so a doubled map keeps its source's range (short of a rounding
  // step past it): that range is assumed, checked at the end, and a wrong one corrected by a
  // new run.
  TValueRange sourceRange;
  map.MinMax(sourceRange.Min, sourceRange.Max);
  std::vector<TValueRange> ranges(static_cast<size_t>(DoublingsToCover(map.Width(), map.Height(), newWidth, newHeight)),
                                  sourceRange);
  while (!DoubleAndFinish(map, order, ranges, curve, newWidth, newHeight, gamma, dest)) {
  }
}

void DoublePlane(const TLinearBitmap& plane, int32_t newWidth, int32_t newHeight, TLinearBitmap& dest) {
  const int32_t doublings = DoublingsToCover(plane.Width(), plane.Height(), newWidth, newHeight);
  TStoredRows<uint8_t> source(RowPointers(plane), plane.Width());
  std::vector<std::unique_ptr<TDoubledRows>> doublers;
  TRowStream<uint8_t>* rows = &source;
  for (int32_t d = 0; d < doublings; ++d) {
    doublers.push_back(std::make_unique<TDoubledRows>(*rows, 1, 1));
    rows = doublers.back().get();
  }
  TrimAndFinish(*rows, plane, UnpredictedMargin(doublings), newWidth, newHeight, 1, dest);
}

void EnlargeColor(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, int32_t order,
                  TLinearBitmap& dest) {
  TPlaneTriple planes = SplitPlanesWithMatrix(source, YCbCrFullMatrix);
  TLinearBitmap luma, blueDifference, redDifference;
  EnlargeGrayPlane(planes[0], newWidth, newHeight, gamma, order, luma);
  DoublePlane(planes[1], newWidth, newHeight, blueDifference);
  DoublePlane(planes[2], newWidth, newHeight, redDifference);
  MergeWithMatrix(luma, blueDifference, redDifference, InverseYCbCrFullMatrix(), dest);
}

}  // namespace

void WienerEnlarge(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest,
                   int32_t order) {
  if (!source.HasImage() || source.Width() <= 0 || newWidth <= 0 || newHeight <= 0) {
    dest.Release();
    return;
  }
  RequireGrayOrColor(source);
  if (source.PixelFormat() == TPixelFormat::Bgr24) return EnlargeColor(source, newWidth, newHeight, gamma, order, dest);
  EnlargeGrayPlane(source, newWidth, newHeight, gamma, order, dest);
}

void WienerEnlargeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma, int32_t order) {
  TLinearBitmap enlarged;
  WienerEnlarge(bitmap, newWidth, newHeight, gamma, enlarged, order);
  bitmap.MoveFrom(enlarged);
}

}  // namespace pixtrel

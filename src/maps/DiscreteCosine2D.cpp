// Two-dimensional cosine transforms of double maps: rows first, then columns into a new buffer.
#include <algorithm>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/DiscreteCosine.h"
#include "maps/FloatMap.h"

namespace pixtrel {

namespace {

// Transforms every column of Map into a new map of the same size that then replaces it.
void TransformColumns(TFloatMap& map, bool inverse) {
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  TFloatMap result(width, height);
  // One table of length Height serves every column.
  const TCosineTransform transform(height);
  std::vector<double> column(static_cast<size_t>(height));
  std::vector<double> transformed(static_cast<size_t>(height));
  for (int32_t x = 0; x < width; ++x) {
    // A column is strided by Width in the map, so it is gathered into a contiguous buffer first.
    for (int32_t y = 0; y < height; ++y) column[y] = map.ElementAt(x, y);
    if (inverse)
      transform.Inverse(column.data(), transformed.data());
    else
      transform.Forward(column.data(), transformed.data());
    for (int32_t y = 0; y < height; ++y) result.ElementAt(x, y) = transformed[y];
    // Columns report 50 to 100: width 5 at x 2 gives 50 + 100 / 4 = 75. The 64-bit product avoids
    // overflow, and width 1 skips the report to avoid dividing by 0.
    if (width > 1) ProgressUpdate(50 + static_cast<int32_t>(int64_t{x} * 50 / (width - 1)));
  }
  map.MoveFrom(result);
}

void ReportRow(int32_t y, int32_t height) {
  if (height > 1) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 50 / (height - 1)));
}

}  // namespace

void TFloatMap::DCTFromBitmap(const TLinearBitmap& bitmap) {
  // Only one byte per pixel is accepted; those bytes are read as raw sample values by the uint8_t
  // Forward.
  if (bitmap.PixelSize() != 1) RaiseUnsupportedPixelFormat();
  SetSize(bitmap.Width(), bitmap.Height());
  const TCosineTransform transform(Width());
  for (int32_t y = 0; y < Height(); ++y) {
    transform.Forward(bitmap.Row(y), RowAt(y));
    ReportRow(y, Height());
  }
  // Any empty bitmap leaves the map 0 x 0, so the row loop did nothing and the columns are skipped
  // too.
  if (!Empty()) TransformColumns(*this, false);
}

void TFloatMap::DCTRowsColumns(bool inverse) {
  if (Empty()) return;
  std::vector<double> row(static_cast<size_t>(Width()));
  const TCosineTransform transform(Width());
  for (int32_t y = 0; y < Height(); ++y) {
    // The row is copied out because the transform writes into RowAt(y), while every output reads
    // the whole input.
    std::copy_n(RowAt(y), Width(), row.begin());
    if (inverse)
      transform.Inverse(row.data(), RowAt(y));
    else
      transform.Forward(row.data(), RowAt(y));
    ReportRow(y, Height());
  }
  TransformColumns(*this, inverse);
}

}  // namespace pixtrel

// Running both passes band by band gives the bytes of filtering the whole image across and then
// every column down one line at a time.
#include "processing/resize/FilterBands.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"
#include "processing/resize/FilterPasses.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

TLinearBitmap ColumnByColumn(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight,
                             const TSampleCoding& coding, const TLineFilterResampleData& across,
                             const TLineFilterResampleData& down) {
  const int32_t channels = source.PixelSize(), rowLength = newWidth * channels;
  std::vector<float> rows(static_cast<size_t>(rowLength) * static_cast<size_t>(source.Height()));
  FilterRows(RowPointers(source), source.Width(), channels, coding, across, rows.data());
  TLinearBitmap expected(newWidth, newHeight, source.PixelFormat());
  std::vector<float> column(static_cast<size_t>(source.Height())), resampled(static_cast<size_t>(newHeight));
  for (int32_t i = 0; i < rowLength; ++i) {
    for (int32_t y = 0; y < source.Height(); ++y)
      column[static_cast<size_t>(y)] =
          rows[static_cast<size_t>(y) * static_cast<size_t>(rowLength) + static_cast<size_t>(i)];
    down.ResampleLine(column.data(), resampled.data());
    for (int32_t y = 0; y < newHeight; ++y) expected.Row(y)[i] = coding.FromLinear(resampled[static_cast<size_t>(y)]);
  }
  return expected;
}

// Heights within one band, across several (reducing and enlarging, so the bands share source
// rows), and of one row; grey and colour; gamma 1 and 2.2; one thread and four.
TEST(FilterBands, EqualFilteringAcrossThenEachColumn) {
  const int32_t sizes[][4] = {{41, 9, 13, 30}, {60, 700, 31, 251}, {23, 300, 50, 410}, {37, 1, 20, 3}, {9, 20, 9, 1}};
  for (const auto& size : sizes)
    for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24})
      for (const double gamma : {1.0, 2.2})
        for (const int32_t threads : {1, 4}) {
          SCOPED_TRACE(::testing::Message()
                       << size[0] << "x" << size[1] << " -> " << size[2] << "x" << size[3] << ", format "
                       << static_cast<int>(format) << ", gamma " << gamma << ", " << threads << " threads");
          ProcessorCountOverride processors(threads);
          const TLinearBitmap source = testing::RandomImage(size[0], size[1], format, 5);
          const TSampleCoding coding(gamma);
          const TLineFilterResampleData across(Lanczos3Kernel, 3, size[0], size[2]);
          const TLineFilterResampleData down(Lanczos3Kernel, 3, size[1], size[3]);
          TLinearBitmap banded(size[2], size[3], format);
          FilterBands(RowPointers(source), size[0], coding, across, down, banded);
          EXPECT_TRUE(testing::SamePixels(banded, ColumnByColumn(source, size[2], size[3], coding, across, down)));
        }
}

}  // namespace
}  // namespace pixtrel

// "Update with expression" p*0.5+P(x+1,y)*0.5 on a 4000 x 3000 grey image, against the same
// update written as a plain C++ loop over the bytes (what numpy's vectorised form computes:
// (a + right neighbour) / 2, rounded). ImageMagick's -fx 'u*0.5+p[1,0]*0.5' and numpy itself are
// timed from their command lines (bench/image_expression_compare.sh); bench/README.md puts the
// figures side by side.
// Run: build/bench/ImageExpressionBench
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchImages.h"
#include "processing/expression/ImageExpressions.h"

namespace {

using pixtrel::TLinearBitmap;

const TLinearBitmap& GrayPhoto() {
  static const TLinearBitmap image = pixtrel::bench::NoiseImage(
      pixtrel::bench::kPhotoWidth, pixtrel::bench::kPhotoHeight, pixtrel::TPixelFormat::Indexed8);
  return image;
}

void BM_UpdateWithExpression_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    TLinearBitmap image = GrayPhoto();
    pixtrel::TransformBitmapByExpression(image, "p*0.5+P(x+1,y)*0.5");
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_UpdateWithExpression_Pixtrel)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

void BM_UpdateWithExpression_NativeLoop(benchmark::State& state) {
  for (auto _ : state) {
    TLinearBitmap image = GrayPhoto();
    for (int32_t y = 0; y < image.Height(); ++y) {
      uint8_t* row = image.Row(y);
      const int32_t last = image.Width() - 1;
      for (int32_t x = 0; x < last; ++x) row[x] = static_cast<uint8_t>(std::nearbyint(row[x] * 0.5 + row[x + 1] * 0.5));
    }
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_UpdateWithExpression_NativeLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();

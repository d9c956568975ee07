// Map algorithms side by side with OpenCV on the same input:
//  - StatisticsMap, window 9, 2048 x 2048 8-bit image, against cv::boxFilter + cv::sqrBoxFilter
//    (mean and mean square; OpenCV then still lacks the square root our map includes);
//  - correlation of a 2048 x 2048 double map with 3 x 3, 15 x 15 and 31 x 31 kernels against
//    cv::filter2D (CV_64F, BORDER_REFLECT_101), at 2 threads both;
//  - saving and loading a 128 MiB map in the own format (deflate) through memory streams, and a
//    64 MiB map of noisy values (as a transform of a photo gives), whose blocks are stored.
#include <benchmark/benchmark.h>

#include <random>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "maps/Matrix.h"
#include "streams/MemStream.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kSide = 2048;

pixtrel::TLinearBitmap RandomImage() {
  pixtrel::TLinearBitmap image(kSide, kSide, pixtrel::TPixelFormat::Indexed8);
  std::mt19937 random(3);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) image.Row(y)[x] = static_cast<uint8_t>(random());
  return image;
}

pixtrel::TMatrix RandomMatrix(int32_t rows, int32_t cols) {
  pixtrel::TMatrix m(rows, cols);
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> value(-1, 1);
  for (int32_t i = 0; i < m.Count(); ++i) m.Elements()[i] = value(random);
  return m;
}

void OursStatisticsMap9(benchmark::State& state) {
  const pixtrel::TLinearBitmap image = RandomImage();
  pixtrel::TComplexMap map;
  for (auto _ : state) {
    map.StatisticsMap(image, 9);
    benchmark::DoNotOptimize(map.Elements());
  }
}
BENCHMARK(OursStatisticsMap9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void OursCorrelation(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(2);
  const pixtrel::TMatrix source = RandomMatrix(kSide, kSide);
  const auto side = static_cast<int32_t>(state.range(0));
  const pixtrel::TMatrix kernel = RandomMatrix(side, side);
  pixtrel::TMatrix result;
  for (auto _ : state) {
    result.FilterFrom(source, kernel);
    benchmark::DoNotOptimize(result.Elements());
  }
}
BENCHMARK(OursCorrelation)->Arg(3)->Arg(15)->Arg(31)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void OursMapSaveLoad128MiB(benchmark::State& state) {
  pixtrel::TComplexMap map(2048, 4096);  // 128 MiB of complex elements
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> value(0, 255);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {std::floor(value(random)), 0.5};
  for (auto _ : state) {
    pixtrel::TMemStream stream;
    map.SaveToStream(stream);
    stream.Seek(0);
    pixtrel::TComplexMap loaded;
    loaded.LoadFromStream(stream);
    benchmark::DoNotOptimize(loaded.Elements());
  }
}
BENCHMARK(OursMapSaveLoad128MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 2048 x 2048 complex values with random mantissas: deflate would shrink them by about 4%.
void OursNoisyMapSaveLoad64MiB(benchmark::State& state) {
  pixtrel::TComplexMap map(2048, 2048);
  std::mt19937_64 random(8);
  std::normal_distribution<double> value(0, 1000);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {value(random), value(random)};
  int64_t bytes = 0;
  for (auto _ : state) {
    pixtrel::TMemStream stream;
    map.SaveToStream(stream);
    bytes = stream.Size();
    stream.Seek(0);
    pixtrel::TComplexMap loaded;
    loaded.LoadFromStream(stream);
    benchmark::DoNotOptimize(loaded.Elements());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OursNoisyMapSaveLoad64MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef PIXTREL_HAVE_OPENCV
void OpenCVBoxStatistics9(benchmark::State& state) {
  const pixtrel::TLinearBitmap image = RandomImage();
  const cv::Mat source(kSide, kSide, CV_8UC1, const_cast<uint8_t*>(image.Pixels()));
  cv::Mat mean, meanSquare;
  for (auto _ : state) {
    cv::boxFilter(source, mean, CV_64F, cv::Size(9, 9), cv::Point(-1, -1), true, cv::BORDER_CONSTANT);
    cv::sqrBoxFilter(source, meanSquare, CV_64F, cv::Size(9, 9), cv::Point(-1, -1), true, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(meanSquare.data);
  }
}
BENCHMARK(OpenCVBoxStatistics9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void OpenCVFilter2D(benchmark::State& state) {
  cv::setNumThreads(2);
  pixtrel::TMatrix sourceMap = RandomMatrix(kSide, kSide);
  const auto side = static_cast<int32_t>(state.range(0));
  pixtrel::TMatrix kernelMap = RandomMatrix(side, side);
  const cv::Mat source(kSide, kSide, CV_64F, sourceMap.Elements());
  const cv::Mat kernel(side, side, CV_64F, kernelMap.Elements());
  cv::Mat result;
  for (auto _ : state) {
    cv::filter2D(source, result, CV_64F, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
    benchmark::DoNotOptimize(result.data);
  }
}
BENCHMARK(OpenCVFilter2D)->Arg(3)->Arg(15)->Arg(31)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
#endif

}  // namespace

BENCHMARK_MAIN();

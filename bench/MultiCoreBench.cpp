// The multi-core framework against OpenMP and TBB: the cost of one run (pooled workers) and the
// speed-up of a light per-row kernel at 1 and 2 threads.
// The kernels report the CPU time of the whole process (all threads): what the split costs
// beyond the work itself, whatever the other load on the machine.
// Run: build/bench/MultiCoreBench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"

#ifdef PIXTREL_HAVE_OPENMP
#include <omp.h>
#endif
#ifdef PIXTREL_HAVE_TBB
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#endif

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = 2048;

struct Image {
  std::vector<uint8_t> source = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight);
  std::vector<uint8_t> dest = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight);
  uint8_t lut[256];
  Image() {
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(255 - (i * i) / 255);
  }
  // A light tone curve with a little arithmetic: the typical cost of a point operation per row.
  void Row(int y) {
    const uint8_t* in = &source[static_cast<size_t>(y) * kWidth];
    uint8_t* out = &dest[static_cast<size_t>(y) * kWidth];
    for (int x = 0; x < kWidth; ++x) {
      const int mixed = (lut[in[x]] * 3 + in[x] + 2) >> 2;
      out[x] = static_cast<uint8_t>(mixed);
    }
  }
};

Image& SharedImage() {
  static Image image;
  return image;
}

void BM_RunOverhead_ParallelFor(benchmark::State& state) {
  pixtrel::ProcessorCountOverride cpus(static_cast<int32_t>(state.range(0)));
  const int32_t last = static_cast<int32_t>(state.range(0)) - 1;
  for (auto _ : state) pixtrel::ParallelFor(0, last, [](int32_t i) { benchmark::DoNotOptimize(i); });
}
BENCHMARK(BM_RunOverhead_ParallelFor)->Arg(1)->Arg(2)->UseRealTime();

void BM_Kernel_ParallelFor(benchmark::State& state) {
  pixtrel::ProcessorCountOverride cpus(static_cast<int32_t>(state.range(0)));
  Image& image = SharedImage();
  for (auto _ : state) pixtrel::ParallelFor(0, kHeight - 1, [&](int32_t y) { image.Row(y); });
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Kernel_ParallelFor)->Arg(1)->Arg(2)->UseRealTime()->MeasureProcessCPUTime();

// The framework as it was before the pool, for the before/after comparison in one run: two
// fixed halves, the second on a thread created and joined for every run.
void BM_Kernel_FreshThreadHalves(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  Image& image = SharedImage();
  auto rows = [&image](int first, int last) {
    for (int y = first; y <= last; ++y) image.Row(y);
  };
  for (auto _ : state) {
    if (threads == 1) {
      rows(0, kHeight - 1);
      continue;
    }
    std::thread second(rows, kHeight / 2, kHeight - 1);
    rows(0, kHeight / 2 - 1);
    second.join();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Kernel_FreshThreadHalves)->Arg(1)->Arg(2)->UseRealTime()->MeasureProcessCPUTime();

#ifdef PIXTREL_HAVE_OPENMP
void BM_RunOverhead_OpenMP(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int i = 0; i < threads; ++i) benchmark::DoNotOptimize(i);
  }
}
BENCHMARK(BM_RunOverhead_OpenMP)->Arg(1)->Arg(2)->UseRealTime();

void BM_Kernel_OpenMP(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  Image& image = SharedImage();
  for (auto _ : state) {
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int y = 0; y < kHeight; ++y) image.Row(y);
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Kernel_OpenMP)->Arg(1)->Arg(2)->UseRealTime()->MeasureProcessCPUTime();
#endif

#ifdef PIXTREL_HAVE_TBB
void BM_RunOverhead_TBB(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(state.range(0)));
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) tbb::parallel_for(0, threads, [](int i) { benchmark::DoNotOptimize(i); });
}
BENCHMARK(BM_RunOverhead_TBB)->Arg(1)->Arg(2)->UseRealTime();

void BM_Kernel_TBB(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(state.range(0)));
  Image& image = SharedImage();
  for (auto _ : state) tbb::parallel_for(0, kHeight, [&](int y) { image.Row(y); });
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Kernel_TBB)->Arg(1)->Arg(2)->UseRealTime()->MeasureProcessCPUTime();
#endif

}  // namespace

BENCHMARK_MAIN();

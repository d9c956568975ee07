// FFT2D forward on complex N x N maps (N = 1024, 2048, 4096) at 1 and 2 threads, side by side with
// FFTW (FFTW_ESTIMATE and FFTW_MEASURE plans, 1 and 2 threads; planning is not timed), and the
// orthonormal 2D cosine transform of a 512 x 512 map against FFTW's REDFT10.
// Ratio = ours / FFTW wall time for the same size and thread count (see bench/README.md).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/Fourier.h"

#ifdef PIXTREL_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

using pixtrel::TComplexMap;

void FillRandom(TComplexMap& map) {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> value(-1, 1);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {value(random), value(random)};
}

void OursFFT2D(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(1)));
  TComplexMap map(n, n);
  FillRandom(map);
  for (auto _ : state) {
    map.FFT2D(false, pixtrel::kFourierForward);
    benchmark::DoNotOptimize(map.Elements());
  }
}
BENCHMARK(OursFFT2D)
    ->ArgsProduct({{1024, 2048, 4096}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void OursDCT512(benchmark::State& state) {
  pixtrel::TFloatMap map(512, 512);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = i % 251;
  for (auto _ : state) {
    map.DCTRowsColumns(false);
    benchmark::DoNotOptimize(map.Elements());
  }
}
BENCHMARK(OursDCT512)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

#ifdef PIXTREL_HAVE_FFTW
void FFTW2D(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const unsigned flags = state.range(2) ? FFTW_MEASURE : FFTW_ESTIMATE;
  fftw_init_threads();
  fftw_plan_with_nthreads(static_cast<int>(state.range(1)));
  fftw_set_timelimit(10.0);
  TComplexMap in(n, n), out(n, n);
  auto* inData = reinterpret_cast<fftw_complex*>(in.Elements());
  auto* outData = reinterpret_cast<fftw_complex*>(out.Elements());
  fftw_plan plan = fftw_plan_dft_2d(n, n, inData, outData, FFTW_BACKWARD, flags);
  FillRandom(in);  // MEASURE planning overwrites the arrays
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out.Elements());
  }
  fftw_destroy_plan(plan);
  fftw_cleanup_threads();
}
BENCHMARK(FFTW2D)
    ->ArgsProduct({{1024, 2048, 4096}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void FFTWDCT512(benchmark::State& state) {
  pixtrel::TFloatMap in(512, 512), out(512, 512);
  for (int32_t i = 0; i < in.Count(); ++i) in.Elements()[i] = i % 251;
  fftw_plan plan = fftw_plan_r2r_2d(512, 512, in.Elements(), out.Elements(), FFTW_REDFT10, FFTW_REDFT10, FFTW_ESTIMATE);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out.Elements());
  }
  fftw_destroy_plan(plan);
}
BENCHMARK(FFTWDCT512)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif

}  // namespace

BENCHMARK_MAIN();

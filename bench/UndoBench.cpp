// Recording and undoing one step of an 8000 x 6000 Bgr24 image (144 MB) against copying the
// same bytes with memcpy: into a buffer already in use, and into a freshly allocated one (what
// any snapshot copy has to pay for its new pages). Recording is one copy; undo hands the current
// image over without a copy and restores the step with one.
// Run: build/bench/UndoBench --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "BenchImages.h"
#include "app/document/MemoryGauge.h"
#include "app/document/UndoList.h"
#include "image/LinearBitmap.h"

namespace {

constexpr int32_t kWidth = 8000, kHeight = 6000;

// Plenty of memory: the bench measures the in-memory path, not swapping.
struct TPlentyGauge : pixtrel::TMemoryGauge {
  int64_t FreeMemory() const override { return int64_t{1} << 40; }
};

const TPlentyGauge kGauge;

pixtrel::TLinearBitmap& Image() {
  static pixtrel::TLinearBitmap image = pixtrel::bench::NoiseImage(kWidth, kHeight);
  return image;
}

size_t ImageBytes() { return static_cast<size_t>(Image().Size()); }

void BM_Memcpy_WarmBuffer(benchmark::State& state) {
  auto target = std::make_unique<uint8_t[]>(ImageBytes());
  std::memset(target.get(), 0, ImageBytes());
  for (auto _ : state) {
    std::memcpy(target.get(), Image().Pixels(), ImageBytes());
    benchmark::DoNotOptimize(target.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes()));
}
BENCHMARK(BM_Memcpy_WarmBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy_NewBuffer(benchmark::State& state) {
  for (auto _ : state) {
    auto target = std::unique_ptr<uint8_t[]>(new uint8_t[ImageBytes()]);
    std::memcpy(target.get(), Image().Pixels(), ImageBytes());
    benchmark::DoNotOptimize(target.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes()));
}
BENCHMARK(BM_Memcpy_NewBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoList_Record(benchmark::State& state) {
  pixtrel::TUndoList list(1, kGauge);  // each recording replaces the one before
  for (auto _ : state) {
    list.Record("Invert", Image(), 3);
    benchmark::DoNotOptimize(list.LastUndo().get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes()));
}
BENCHMARK(BM_UndoList_Record)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoList_Undo(benchmark::State& state) {
  pixtrel::TUndoList list(4, kGauge);
  pixtrel::TLinearBitmap current(Image());
  list.Record("Invert", current, 3);
  uint8_t kind = 3;
  for (auto _ : state) {
    list.Undo(current, kind);
    state.PauseTiming();
    list.Redo(current, kind);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes()));
}
BENCHMARK(BM_UndoList_Undo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The first full preview of a preview dialog on a 24 MP (6000 x 4000) photo-like Bgr24 image,
// measured through the preview controller the dialogs use: from showing the dialog (the
// controller takes its copy of the image) through the worker thread's computation to the
// preview installed in the document's image. The timer is left out (it only delays the start
// by 1 ms); everything else is the program's own path. Wall time is what the user waits for.
// Run: build/bench/PreviewLatencyBench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchImages.h"
#include "app/operations/catalogue/CommandId.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/operations/preview/PreviewController.h"
#include "app/operations/preview/PreviewThreadWorker.h"
#include "image/LinearBitmap.h"

namespace {

using pixtrel::TCommandId;
using pixtrel::TLinearBitmap;

const TLinearBitmap& LargePhoto() { return pixtrel::bench::LargePhotoLikeImage(); }

// A timer that never fires by itself: the benchmark calls OnTimer.
class TManualTimer : public pixtrel::TPreviewTimer {
public:
  void Start(int32_t) override { active_ = true; }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }

private:
  bool active_ = false;
};

// Names and Values: the dialog's rows and their numbers; Fixed: what it does not show (the gamma
// setting).
void FirstPreview(benchmark::State& state, TCommandId command, std::vector<std::string_view> names,
                  std::vector<double> values, pixtrel::TFixedValues fixed) {
  for (auto _ : state) {
    state.PauseTiming();
    TLinearBitmap document(LargePhoto());
    state.ResumeTiming();
    TManualTimer timer;
    pixtrel::TPreviewThreadWorker worker(nullptr);
    pixtrel::TPreviewController controller("OpsPreviewBench", values,
                                           pixtrel::HandlerPreviewFilter(command, names, fixed), timer, worker);
    controller.Show(document);
    for (size_t i = 0; i < values.size(); ++i) controller.SetParam(i, values[i]);
    controller.OnTimer();
    worker.Wait();
    controller.OnWorkerDone();
    if (!controller.ErrorText().empty()) return state.SkipWithError(controller.ErrorText().c_str());
    benchmark::DoNotOptimize(document.Pixels());
  }
}

// Smooth dialog: filter size, direction (both), filter type (1 circular, 2 Gauss); gamma 2.2.
BENCHMARK_CAPTURE(FirstPreview, GaussBlurP2_8, TCommandId::Smooth, {"filter-size", "direction", "filter-type"},
                  {2.8, 0, 2}, {{"gamma", 2.2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FirstPreview, GaussBlurP14_1, TCommandId::Smooth, {"filter-size", "direction", "filter-type"},
                  {14.1, 0, 2}, {{"gamma", 2.2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FirstPreview, CircularBlurP5, TCommandId::Smooth, {"filter-size", "direction", "filter-type"},
                  {5, 0, 1}, {{"gamma", 2.2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FirstPreview, Median3, TCommandId::MedianFilter, {"size"}, {3}, {})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FirstPreview, Median5, TCommandId::MedianFilter, {"size"}, {5}, {})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
// Sharpen dialog at its defaults: strength 10, edge detection 1, brightness only.
BENCHMARK_CAPTURE(FirstPreview, Sharpen, TCommandId::Sharpen,
                  {"strength", "edge-detection", "treat-color-planes-separately"}, {10, 1, 0}, {})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

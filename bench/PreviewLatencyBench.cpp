// The first full preview of a preview dialog on a 24 MP (6000 x 4000) photo-like Bgr24 image,
// measured through the preview controller the dialogs use: from showing the dialog (the
// controller takes the image) through the worker thread's computation to the preview installed
// in the document's image. The timer is left out (it only delays the start by 1 ms); everything
// else is the program's own path. Wall time is what the user waits for.
//
// Beside every FirstPreview row, OperationAlone runs the same operation on a copy of the image
// made outside the timing: the difference is what the preview path adds (copies, allocation,
// the worker thread, installing the result).
//
// The operations of bench/OpsBench.cpp that have a preview dialog (smooth, sharpen, spatial
// filter, median) run through that dialog's filter; the others (morphology, grey, invert, flip,
// resize, rotate) have no preview and run through the command's handler as a preview would.
// Run: build/bench/PreviewLatencyBench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchImages.h"
#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/SpatialFilterDialogModel.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/operations/preview/PreviewController.h"
#include "app/operations/preview/PreviewThreadWorker.h"
#include "image/LinearBitmap.h"
#include "processing/filters/FilterSpec.h"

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

// What one row measures: the preview filter the dialog gives its controller, with the values of
// its rows, and the operation alone, in place.
struct TLatencyCase {
  pixtrel::TPreviewFilter Filter;
  std::vector<double> Values;
  std::function<void(TLinearBitmap&)> Operation;
};

// Numbers go to the dialog's rows; Fixed and Texts fill what it does not show.
TLatencyCase HandlerCase(TCommandId command, std::vector<std::string_view> names, std::vector<double> numbers,
                         pixtrel::TFixedValues fixed = {},
                         std::vector<std::pair<std::string_view, std::string>> texts = {}) {
  pixtrel::TParameterValues values(pixtrel::CommandRow(command).parameters);
  pixtrel::StoreHandlerNumbers(names, numbers, fixed, values);
  for (const auto& [name, text] : texts) values.SetText(name, text);
  TLatencyCase result;
  result.Values = numbers;
  result.Operation = [command, values](TLinearBitmap& image) {
    pixtrel::TOperationContext context(image, pixtrel::ImageKindOf(image), values);
    pixtrel::CommandRow(command).handler(context);
  };
  if (texts.empty()) {
    result.Filter = pixtrel::HandlerPreviewFilter(command, std::move(names), std::move(fixed));
  } else {
    // A text parameter (the resize method) is no dialog row: the values are complete already.
    result.Filter = [command, values](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                                      const std::atomic<bool>&) {
      pixtrel::RunHandlerOnCopy(command, values, original, dest);
    };
  }
  return result;
}

// The spatial filter dialog with the 5 x 5 kernel of OpsBench's convolution row on every channel.
TLatencyCase Convolution5x5Case() {
  pixtrel::TFilterSpec spec{};
  int32_t sum = 0;
  for (int32_t i = 0; i < 25; ++i) {
    const int32_t coefficient = 1 + (i % 5) * (i / 5) % 7;
    spec.At(i % 5 - 2, i / 5 - 2) = coefficient;
    sum += coefficient;
  }
  spec.Divisor = sum;
  const std::vector<pixtrel::TFilterPass> passes{{spec, 3}};
  TLatencyCase result;
  result.Filter = [passes](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                           const std::atomic<bool>&) { pixtrel::ApplyFilterPasses(passes, original, dest); };
  result.Operation = [spec](TLinearBitmap& image) { pixtrel::ApplyFilterSpec(spec, image, nullptr, 3); };
  return result;
}

void FirstPreview(benchmark::State& state, const TLatencyCase& latencyCase) {
  for (auto _ : state) {
    state.PauseTiming();
    TLinearBitmap document(LargePhoto());
    state.ResumeTiming();
    TManualTimer timer;
    pixtrel::TPreviewThreadWorker worker(nullptr);
    pixtrel::TPreviewController controller("OpsPreviewBench", latencyCase.Values, latencyCase.Filter, timer, worker);
    controller.Show(document);
    for (size_t i = 0; i < latencyCase.Values.size(); ++i) controller.SetParam(i, latencyCase.Values[i]);
    controller.OnTimer();
    worker.Wait();
    controller.OnWorkerDone();
    if (!controller.ErrorText().empty()) return state.SkipWithError(controller.ErrorText().c_str());
    benchmark::DoNotOptimize(document.Pixels());
  }
}

void OperationAlone(benchmark::State& state, const TLatencyCase& latencyCase) {
  for (auto _ : state) {
    state.PauseTiming();
    TLinearBitmap image(LargePhoto());
    state.ResumeTiming();
    latencyCase.Operation(image);
    benchmark::DoNotOptimize(image.Pixels());
  }
}

#define LATENCY_ROWS(name, ...)                        \
  BENCHMARK_CAPTURE(FirstPreview, name, __VA_ARGS__)   \
      ->Unit(benchmark::kMillisecond)                  \
      ->MeasureProcessCPUTime()                        \
      ->UseRealTime()                                  \
      ->Iterations(3);                                 \
  BENCHMARK_CAPTURE(OperationAlone, name, __VA_ARGS__) \
      ->Unit(benchmark::kMillisecond)                  \
      ->MeasureProcessCPUTime()                        \
      ->UseRealTime()                                  \
      ->Iterations(3)

const std::vector<std::string_view> kSmoothRows{"filter-size", "direction", "filter-type"};

// Smooth dialog: filter size, direction (both), filter type (1 circular, 2 Gauss); gamma 2.2.
// Filter size p = sigma x sqrt(2): sigma 2 and 10.
LATENCY_ROWS(GaussBlurP2_8, HandlerCase(TCommandId::Smooth, kSmoothRows, {2.8, 0, 2}, {{"gamma", 2.2}}));
LATENCY_ROWS(GaussBlurP14_1, HandlerCase(TCommandId::Smooth, kSmoothRows, {14.1, 0, 2}, {{"gamma", 2.2}}));
LATENCY_ROWS(CircularBlurP5, HandlerCase(TCommandId::Smooth, kSmoothRows, {5, 0, 1}, {{"gamma", 2.2}}));
// Sharpen dialog at its defaults: strength 10, edge detection 1, brightness only.
LATENCY_ROWS(Sharpen, HandlerCase(TCommandId::Sharpen, {"strength", "edge-detection", "treat-color-planes-separately"},
                                  {10, 1, 0}));
LATENCY_ROWS(Convolution5x5, Convolution5x5Case());
LATENCY_ROWS(Median3, HandlerCase(TCommandId::MedianFilter, {"size"}, {3}));
LATENCY_ROWS(Median5, HandlerCase(TCommandId::MedianFilter, {"size"}, {5}));
LATENCY_ROWS(Erosion, HandlerCase(TCommandId::Erosion, {}, {}));
LATENCY_ROWS(Dilation, HandlerCase(TCommandId::Dilation, {}, {}));
LATENCY_ROWS(Gray, HandlerCase(TCommandId::ConvertToGrayscale, {}, {}, {{"gamma", 2.2}}));
LATENCY_ROWS(Invert, HandlerCase(TCommandId::Invert, {}, {}, {{"gamma", 1}}));
LATENCY_ROWS(Flip, HandlerCase(TCommandId::Flip, {}, {}));
// Resize at gamma 1 (as OpsBench's rows) and at the default 2.2: x 1.37 bilinear, x 0.5 Lanczos
// (a = 3).
LATENCY_ROWS(BilinearEnlarge, HandlerCase(TCommandId::Resize, {"width", "height"}, {8220, 5480}, {{"gamma", 1}},
                                          {{"method", "bilinear-interpolation"}}));
LATENCY_ROWS(BilinearEnlargeGamma, HandlerCase(TCommandId::Resize, {"width", "height"}, {8220, 5480}, {{"gamma", 2.2}},
                                               {{"method", "bilinear-interpolation"}}));
LATENCY_ROWS(Lanczos3Half, HandlerCase(TCommandId::Resize, {"width", "height"}, {3000, 2000}, {{"gamma", 1}},
                                       {{"method", "lanczos-a-3"}}));
LATENCY_ROWS(Lanczos3HalfGamma, HandlerCase(TCommandId::Resize, {"width", "height"}, {3000, 2000}, {{"gamma", 2.2}},
                                            {{"method", "lanczos-a-3"}}));
// 30 degrees onto black (a chosen colour: no search for the dominant one), gamma 1 and 2.2.
LATENCY_ROWS(Rotate30, HandlerCase(TCommandId::Rotate, {"angle", "background"}, {30, 0}, {{"gamma", 1}}));
LATENCY_ROWS(Rotate30Gamma, HandlerCase(TCommandId::Rotate, {"angle", "background"}, {30, 0}, {{"gamma", 2.2}}));
// The smooth dialog's IIR filter (type 0), size 4, at the default gamma.
LATENCY_ROWS(SmoothIIR4Gamma, HandlerCase(TCommandId::Smooth, kSmoothRows, {4, 0, 0}, {{"gamma", 2.2}}));

}  // namespace

BENCHMARK_MAIN();

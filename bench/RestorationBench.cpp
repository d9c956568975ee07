// 50 CGLS iterations of the restoration by deconvolution on a 1024 x 1024 grey image blurred with
// a 9 x 9 Gaussian kernel (sigma 2), and the PSNR the result reaches against the unblurred image.
// The comparators (scikit-image's richardson_lucy and wiener on the same images) run in
// bench/restoration_compare.py, which also writes the images this program reads from
// $PIXTREL_RESTORATION_BENCH (default $TMPDIR/pixtrel-restoration-bench); see bench/README.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/restoration/CglsRestoration.h"
#include "processing/restoration/RestorationFilter.h"

namespace {

using namespace pixtrel;

std::string BenchFolder() {
  if (const char* folder = std::getenv("PIXTREL_RESTORATION_BENCH")) return folder;
  const char* temporary = std::getenv("TMPDIR");
  return std::string(temporary != nullptr ? temporary : "/tmp") + "/pixtrel-restoration-bench";
}

TMatrix LoadPlane(const std::string& name) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(BenchFolder() + "/" + name);
  TMatrix plane;
  plane.Assign(image);
  return plane;
}

double Psnr(const TMatrix& estimate, const TMatrix& reference) {
  double squares = 0;
  for (int32_t i = 0; i < estimate.Count(); ++i) {
    const double difference =
        std::min(255.0, std::max(0.0, std::nearbyint(estimate.Elements()[i]))) - reference.Elements()[i];
    squares += difference * difference;
  }
  return 10 * std::log10(255.0 * 255.0 * estimate.Count() / squares);
}

void CglsGauss9x9(benchmark::State& state) {
  TMatrix observed, original;
  try {
    observed = LoadPlane("blurred.png");
    original = LoadPlane("scene.png");
  } catch (const std::exception& e) {
    state.SkipWithError("run bench/restoration_compare.py first: it writes the images");
    return;
  }
  const TRestorationSettings settings{
      .model = TRestorationModel::MatrixFilter, .rows = 9, .columns = 9, .matrixFilter = "exp(-(d/(2*sqrt(2)))^2)"};
  double psnr = 0;
  for (auto _ : state) {
    TCglsRestoration restoration(observed, BuildRestorationFilter(settings));
    restoration.Iterate(50);
    psnr = Psnr(restoration.Estimate(), original);
  }
  state.counters["PSNR_dB"] = psnr;
  state.counters["blurred_PSNR_dB"] = Psnr(observed, original);
}
BENCHMARK(CglsGauss9x9)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// Rendering a map window's 8-bit view: the amplitude of a 4096 x 4096 complex map over a fixed
// range (0 ... 0.4 of the largest amplitude, as a spectrum shows it) through TMapDocument::Render,
// beside the same computation written as a plain C++ loop (what numpy's np.abs + scaling +
// astype(uint8) does). numpy itself runs from bench/map_render_numpy.py on the same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "app/document/MapDocument.h"
#include "maps/ComplexMap.h"

namespace {

constexpr int32_t kSide = 4096;

pixtrel::TComplexMap RandomComplexMap() {
  pixtrel::TComplexMap map(kSide, kSide);
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> value(-1, 1);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {value(random), value(random)};
  return map;
}

void OursRenderAmplitude(benchmark::State& state) {
  pixtrel::TMapRepresentation representation;  // amplitude, linear
  representation.SetRange(0, 0.4);
  pixtrel::TMapDocument document(RandomComplexMap(), representation, "bench");
  for (auto _ : state) {
    document.Render();
    benchmark::DoNotOptimize(document.View().Row(0));
  }
}
BENCHMARK(OursRenderAmplitude)->Unit(benchmark::kMillisecond)->Iterations(5);

// np.clip(np.abs(m) * (255 / 0.4), 0, 255).astype(np.uint8), written out.
void PlainLoopAmplitude(benchmark::State& state) {
  const pixtrel::TComplexMap map = RandomComplexMap();
  std::vector<uint8_t> out(static_cast<size_t>(map.Count()));
  for (auto _ : state) {
    const pixtrel::TComplex* values = map.Elements();
    for (int32_t i = 0; i < map.Count(); ++i) {
      const double level = std::hypot(values[i].re, values[i].im) * (255 / 0.4);
      out[static_cast<size_t>(i)] = static_cast<uint8_t>(level > 255 ? 255 : level);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(PlainLoopAmplitude)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

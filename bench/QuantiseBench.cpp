// A 12 MP photo-like 24-bit image (smooth colour fields with fine texture) reduced to 256
// colours with Floyd-Steinberg diffusion: ours in memory against the ImageMagick command a user
// would otherwise run (`convert in.ppm -dither FloydSteinberg -colors 256 out.ppm`, file input
// and output included, so its time is an upper bound). Both report the PSNR of the result.
// Run: build/bench/QuantiseBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchImages.h"
#include "image/ColorQuantizer.h"
#include "image/LinearBitmap.h"

namespace {

using pixtrel::bench::PhotoLikeImage;
using pixtrel::bench::Psnr;
using pixtrel::bench::TempPath;
using pixtrel::bench::WritePpm;

void BM_QuantiseFloydSteinberg_Pixtrel(benchmark::State& state) {
  const pixtrel::TLinearBitmap& photo = PhotoLikeImage();
  pixtrel::TLinearBitmap result;
  for (auto _ : state) {
    result = photo;
    pixtrel::QuantizeTo256(result, pixtrel::TDitherMethod::FloydSteinberg);
    benchmark::DoNotOptimize(result.Pixels());
  }
  result.ConvertTo(pixtrel::TPixelFormat::Bgr24);
  state.counters["psnr_db"] = Psnr(photo.Pixels(), result.Pixels(), static_cast<size_t>(photo.Size()));
}
BENCHMARK(BM_QuantiseFloydSteinberg_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuantiseFloydSteinberg_ImageMagick(benchmark::State& state) {
  const pixtrel::TLinearBitmap& photo = PhotoLikeImage();
  const std::string in = TempPath("quantise_in.ppm"), out = TempPath("quantise_out.ppm");
  WritePpm(photo, in);
  const std::string command = "convert " + in + " -dither FloydSteinberg -colors 256 " + out;
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) return state.SkipWithError("ImageMagick's convert failed");
  std::ifstream result(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  const size_t count = static_cast<size_t>(photo.Size());
  std::ifstream source(in, std::ios::binary);
  std::string sourceBytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  if (bytes.size() >= count && sourceBytes.size() >= count)
    state.counters["psnr_db"] = Psnr(reinterpret_cast<const uint8_t*>(sourceBytes.data() + sourceBytes.size() - count),
                                     reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - count), count);
  std::remove(in.c_str());
  std::remove(out.c_str());
}
BENCHMARK(BM_QuantiseFloydSteinberg_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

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

#include "image/LinearBitmap.h"
#include "processing/reduction/ColorQuantizer.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

const pixtrel::TLinearBitmap& PhotoLikeImage() {
  static const pixtrel::TLinearBitmap image = [] {
    pixtrel::TLinearBitmap photo(kWidth, kHeight, pixtrel::TPixelFormat::Bgr24);
    uint32_t noise = 1;
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* bgr = photo.Row(y);
      for (int32_t x = 0; x < kWidth; ++x, bgr += 3) {
        noise = noise * 1664525u + 1013904223u;
        const double texture = static_cast<double>(noise >> 28) - 7.5;  // -7.5 ... 7.5
        const double u = x / 600.0, v = y / 450.0;
        const double values[3] = {128 + 90 * std::sin(u + 0.5 * v) + texture, 120 + 80 * std::cos(0.7 * u - v),
                                  110 + 100 * std::sin(0.3 * u * v + 1) + texture / 2};
        for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(std::clamp(values[c], 0.0, 255.0));
      }
    }
    return photo;
  }();
  return image;
}

double Psnr(const uint8_t* original, const uint8_t* result, size_t count) {
  double squares = 0;
  for (size_t i = 0; i < count; ++i) {
    const double d = double(original[i]) - double(result[i]);
    squares += d * d;
  }
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
}

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/pixtrel_quantise_" + name;
}

// Binary PPM, rows top-down in R G B order.
void WritePpm(const pixtrel::TLinearBitmap& image, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.Width() << " " << image.Height() << "\n255\n";
  std::string row(static_cast<size_t>(image.Width()) * 3, '\0');
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* bgr = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<char>(bgr[3 * x + 2 - c]);
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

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
  const std::string in = TempPath("in.ppm"), out = TempPath("out.ppm");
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

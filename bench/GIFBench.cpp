// GIF decoding and true-colour GIF encoding beside what a user would otherwise run.
// - Decode: a 4096 x 4096 single-image GIF (written once by our writer from a textured palette
//   image) read by our loader and by giflib itself (DGifSlurp from memory), the floor of any
//   reader built on it.
// - Encode: the 12 MP photo-like image to a 256-colour GIF with Floyd-Steinberg diffusion, ours
//   in memory against `convert in.ppm -dither FloydSteinberg -colors 256 out.gif` (file input
//   and output included, so its time is an upper bound). Both report the PSNR of the result.
// Run: build/bench/GIFBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "BenchImages.h"
#include "formats/gif/GIFReader.h"
#include "formats/gif/GIFWriter.h"
#include "image/LinearBitmap.h"
#include "streams/FileStream.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

namespace {

using pixtrel::TLinearBitmap;
using pixtrel::TPixelFormat;
using pixtrel::bench::PhotoLikeImage;
using pixtrel::bench::Psnr;
using pixtrel::bench::TempPath;
using pixtrel::bench::WritePpm;

constexpr int32_t kDecodeSide = 4096;

std::vector<uint8_t> StreamContent(pixtrel::TMemStream& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// A 4096 x 4096 palette image of 256 colours in smooth bands with some noise, as a GIF file.
const std::vector<uint8_t>& DecodeInput() {
  static const std::vector<uint8_t> file = [] {
    TLinearBitmap image(kDecodeSide, kDecodeSide, TPixelFormat::Indexed8);
    for (int i = 0; i < 256; ++i) image.Palette()[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    uint32_t noise = 7;
    for (int32_t y = 0; y < kDecodeSide; ++y)
      for (int32_t x = 0; x < kDecodeSide; ++x) {
        noise = noise * 1664525u + 1013904223u;
        image.Row(y)[x] = static_cast<uint8_t>((x / 16 + y / 24) + ((noise >> 29) == 0 ? 1 : 0));
      }
    pixtrel::TMemStream stream;
    pixtrel::SaveGIF(stream, image);
    return StreamContent(stream);
  }();
  return file;
}

void BM_GIFDecode4096_Pixtrel(benchmark::State& state) {
  const std::vector<uint8_t>& file = DecodeInput();
  for (auto _ : state) {
    pixtrel::TMemBlockStream stream(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
    TLinearBitmap image;
    pixtrel::LoadGIF(stream, image);
    benchmark::DoNotOptimize(image.Pixels());
  }
  state.counters["file_mb"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_GIFDecode4096_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

struct TMemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

int ReadMemory(GifFileType* file, GifByteType* buffer, int count) {
  auto* input = static_cast<TMemoryInput*>(file->UserData);
  const size_t n = std::min(static_cast<size_t>(count), input->size - input->position);
  std::memcpy(buffer, input->data + input->position, n);
  input->position += n;
  return static_cast<int>(n);
}

void BM_GIFDecode4096_Giflib(benchmark::State& state) {
  const std::vector<uint8_t>& file = DecodeInput();
  for (auto _ : state) {
    TMemoryInput input{file.data(), file.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadMemory, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) return state.SkipWithError("giflib could not read the file");
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
}
BENCHMARK(BM_GIFDecode4096_Giflib)->Unit(benchmark::kMillisecond)->UseRealTime();

// The colours of a palette image, as Bgr24 bytes.
std::vector<uint8_t> Expanded(const TLinearBitmap& image) {
  TLinearBitmap color(image);
  color.ConvertTo(TPixelFormat::Bgr24);
  return {color.Pixels(), color.Pixels() + color.Size()};
}

void BM_GIFEncodeFloydSteinberg12MP_Pixtrel(benchmark::State& state) {
  const TLinearBitmap& photo = PhotoLikeImage();
  std::vector<uint8_t> file;
  for (auto _ : state) {
    pixtrel::TMemStream stream;
    pixtrel::SaveGIF(stream, photo);
    file = StreamContent(stream);
  }
  pixtrel::TMemBlockStream stream(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
  TLinearBitmap back;
  pixtrel::LoadGIF(stream, back);
  state.counters["psnr_db"] = Psnr(photo.Pixels(), Expanded(back).data(), static_cast<size_t>(photo.Size()));
}
BENCHMARK(BM_GIFEncodeFloydSteinberg12MP_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GIFEncodeFloydSteinberg12MP_ImageMagick(benchmark::State& state) {
  const TLinearBitmap& photo = PhotoLikeImage();
  const std::string in = TempPath("gif_in.ppm"), out = TempPath("gif_out.gif");
  WritePpm(photo, in);
  const std::string command = "convert " + in + " -dither FloydSteinberg -colors 256 " + out;
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) return state.SkipWithError("ImageMagick's convert failed");
  pixtrel::TFileStream result(out, pixtrel::OpenRead);
  TLinearBitmap back;
  pixtrel::LoadGIF(result, back);
  if (back.Width() == photo.Width() && back.Height() == photo.Height())
    state.counters["psnr_db"] = Psnr(photo.Pixels(), Expanded(back).data(), static_cast<size_t>(photo.Size()));
  std::remove(in.c_str());
  std::remove(out.c_str());
}
BENCHMARK(BM_GIFEncodeFloydSteinberg12MP_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

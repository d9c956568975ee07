// Decoding a 24 MP photo-like image through the format plug-ins (the host's loader and the
// library, which decodes straight into the host's bitmap), beside the codec library's own decode
// into a buffer of the same layout: libtiff's scanline loop for a TIFF with LZW, libwebp's
// WebPDecodeBGRInto for a lossy WebP at quality 90. The "_PluginCopy" rows run the path of
// libraries without LibLoadImageInto: the library's own container, copied into the bitmap.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "BenchImages.h"
#include "plugins/ImageContainer.h"
#include "plugins/ImageDLLLoader.h"

namespace pixtrel {
namespace {

using bench::LargePhotoLikeImage;
using bench::TempPath;

const std::string& PluginsLoaded() {
  static const std::string folder = [] {
    const std::string path = std::string(PIXTREL_BUILD_DIR) + "/bin/plugins";
    ImageDLLLoader().LoadPlugins(path, [](const std::string& library, const std::string& message) {
      if (!message.empty()) std::fprintf(stderr, "%s: %s\n", library.c_str(), message.c_str());
    });
    return path;
  }();
  return folder;
}

// The large photo saved once per program through the plug-in with options.
const std::string& SavedPhoto(const std::string& ext, const std::string& options) {
  static std::string tiff;
  static std::string webp;
  std::string& path = ext == "TIF" ? tiff : webp;
  if (path.empty()) {
    PluginsLoaded();
    path = TempPath(ext == "TIF" ? "bench-photo.tif" : "bench-photo.webp");
    TSaveOptions saveOptions;
    saveOptions.Put(TPluginFormatOptions{options});
    ImageDLLLoader().SaveToFile(path, ext, LargePhotoLikeImage(), saveOptions);
  }
  return path;
}

void PluginLoad(benchmark::State& state, const std::string& ext, const std::string& options) {
  const std::string& path = SavedPhoto(ext, options);
  for (auto _ : state) {
    TLinearBitmap bitmap;
    ImageDLLLoader().LoadFromFile(path, ext, bitmap, {});
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
}

// The container path: LibLoadImage, the copy into a bitmap, LibFreeImage.
void PluginCopyLoad(benchmark::State& state, const std::string& library, const std::string& ext,
                    const std::string& options) {
  const std::string& path = SavedPhoto(ext, options);
  void* handle = dlopen((PluginsLoaded() + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto load = reinterpret_cast<TLibLoadImage>(dlsym(handle, "LibLoadImage"));
  const auto release = reinterpret_cast<TLibFreeImage>(dlsym(handle, "LibFreeImage"));
  std::string extension = ext;
  for (auto _ : state) {
    TImageContainer container{};
    load(path.c_str(), extension.data(), &container);
    TLinearBitmap bitmap;
    ContainerToBitmap(container, bitmap);
    release(&container);
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  dlclose(handle);
}

void BM_TiffLzwDecode_Plugin(benchmark::State& state) { PluginLoad(state, "TIF", "compression=lzw"); }
void BM_TiffLzwDecode_PluginCopy(benchmark::State& state) {
  PluginCopyLoad(state, "tiff.so", "TIF", "compression=lzw");
}

void BM_TiffLzwDecode_Libtiff(benchmark::State& state) {
  const std::string& path = SavedPhoto("TIF", "compression=lzw");
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
      TIFFReadScanline(tif, pixels.data() + static_cast<size_t>(y) * width * 3, y, 0);
    TIFFClose(tif);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_WebPDecode_Plugin(benchmark::State& state) { PluginLoad(state, "WEBP", "quality=90"); }
void BM_WebPDecode_PluginCopy(benchmark::State& state) { PluginCopyLoad(state, "webp.so", "WEBP", "quality=90"); }

void BM_WebPDecode_Libwebp(benchmark::State& state) {
  const std::string& path = SavedPhoto("WEBP", "quality=90");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0;
    int height = 0;
    WebPGetInfo(data.data(), data.size(), &width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    WebPDecodeBGRInto(data.data(), data.size(), pixels.data(), pixels.size(), width * 3);
    benchmark::DoNotOptimize(pixels.data());
  }
}

BENCHMARK(BM_TiffLzwDecode_Plugin)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TiffLzwDecode_PluginCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TiffLzwDecode_Libtiff)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WebPDecode_Plugin)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WebPDecode_PluginCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WebPDecode_Libwebp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pixtrel

BENCHMARK_MAIN();

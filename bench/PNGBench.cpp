// PNG decoding and encoding side by side with libpng (and libspng when installed), on the same
// files in memory: a 4000x3000 photo-like colour image and a 1920x1080 RGBA screenshot-like
// image. Encoding reports the output size as the counter "bytes". A 50-megapixel colour image is
// decoded with the reader's one-thread path and with inflating overlapped with unfiltering.
//
// `PNGBench --write-photo=FILE.bmp` writes the photo as a BMP file and exits, for size and
// whole-process checks of other encoders on the same pixels; `--write-screenshot=FILE.bmp` does
// the same for the screenshot's colour pixels (BMP has no alpha channel).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "formats/bmp/BMPLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

#ifdef PIXTREL_HAVE_LIBPNG
#include <png.h>
#endif
#ifdef PIXTREL_HAVE_SPNG
#include <spng.h>
#endif

using namespace pixtrel;

namespace {

// Colour pixels in Bgr24 plus an optional separate 8-bit alpha plane. Whether alpha is present
// decides 3 or 4 channels in RawBytes and in the libpng encoder, and SaveOurs passes it to our
// writer as AlphaBitmap.
struct TestImage {
  TLinearBitmap pixels;                  // Bgr24
  std::unique_ptr<TLinearBitmap> alpha;  // Indexed8, or none
};

// Smooth value noise over several octaves plus sensor-like grain: compresses like a photo.
TestImage MakePhoto(int width, int height) {
  TestImage image{TLinearBitmap(width, height, TPixelFormat::Bgr24), nullptr};
  // A fixed seed gives the same pixels on every run, so file sizes and timings are comparable
  // between runs.
  std::mt19937 random(42);
  std::vector<float> field(static_cast<size_t>(width) * height * 3, 0.0f);
  // Six octaves with cells of 512, 256, 128, 64, 32 and 16 pixels. Amplitude 128/(octave+1) gives
  // 128, 64, about 43, 32, 25.6 and about 21, so coarse structure dominates and fine octaves add
  // detail.
  for (int octave = 0, cell = 512; octave < 6; ++octave, cell /= 2) {
    // One grid point more per axis than whole cells, plus one spare, keeps x0+1 and y0+1 in range.
    // For width 4000 and cell 512, gw is 9 and the largest x0 is 3999/512 = 7, so x0+1 = 8 < 9.
    const int gw = width / cell + 2, gh = height / cell + 2;
    std::vector<float> grid(static_cast<size_t>(gw) * gh * 3);
    for (float& g : grid) g = std::uniform_real_distribution<float>(-1, 1)(random) * (128.0f / (octave + 1));
    for (int y = 0; y < height; ++y) {
      const float fy = static_cast<float>(y) / cell;
      const int y0 = static_cast<int>(fy);
      // ty is the fractional position inside the cell and serves as the vertical interpolation
      // weight.
      const float ty = fy - y0;
      for (int x = 0; x < width; ++x) {
        const float fx = static_cast<float>(x) / cell;
        const int x0 = static_cast<int>(fx);
        const float tx = fx - x0;
        for (int c = 0; c < 3; ++c) {
          // Picks channel c of a grid point, so each channel gets independent noise.
          auto at = [&](int gx, int gy) { return grid[(static_cast<size_t>(gy) * gw + gx) * 3 + c]; };
          const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
          const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
          // Bilinear interpolation between the four surrounding grid points, summed over all
          // octaves into field.
          field[(static_cast<size_t>(y) * width + x) * 3 + c] += top * (1 - ty) + bottom * ty;
        }
      }
    }
  }
  // Grain is drawn after all grids, so the random sequence, and therefore the image, is the same
  // on every run.
  std::normal_distribution<float> grain(0, 2.5f);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.pixels.Row(y);
    for (int i = 0; i < width * 3; ++i) {
      const float v = 128 + field[static_cast<size_t>(y) * width * 3 + i] + grain(random);
      // Values are clamped before the cast because converting an out-of-range float to uint8_t is
      // undefined.
      row[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
  }
  return image;
}

// Flat panels, borders and rows of glyph-like marks, fully opaque but for a shadowed window.
TestImage MakeScreenshot(int width, int height) {
  TestImage image{TLinearBitmap(width, height, TPixelFormat::Bgr24),
                  std::make_unique<TLinearBitmap>(width, height, TPixelFormat::Indexed8)};
  // A different fixed seed from the photo; it only feeds the alpha of the shadow strip.
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.pixels.Row(y);
    uint8_t* alpha = image.alpha->Row(y);
    for (int x = 0; x < width; ++x) {
      // Each 270-row band starts with a 28-row title bar. Panels form a checkerboard of 480x270
      // tiles, and panel tiles are a slightly darker grey than the others.
      const bool title = y % 270 < 28, panel = (x / 480 + y / 270) % 2 == 0;
      uint8_t b = panel ? 240 : 250, g = panel ? 240 : 250, r = panel ? 236 : 250;
      if (title) b = 200, g = 120, r = 40;
      // Marks fall on rows 5 to 13 of each 18-row line and columns 21 to 399 of each tile. About 4
      // of every 11 positions are marked; for example x=23, y=5 gives 176 % 11 = 0, which is a
      // mark.
      if (!title && y % 18 > 4 && y % 18 < 14 && x % 480 > 20 && x % 480 < 400 && (x * 7 + y * 3) % 11 < 4)
        b = g = r = 30;  // text
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
      // The last 39 columns and rows get random alpha from 0 to 63; everything else is opaque.
      alpha[x] = (x > width - 40 || y > height - 40) ? static_cast<uint8_t>(random() % 64) : 255;
    }
  }
  return image;
}

// Encodes with our PNG writer into memory and returns the file bytes. The alpha plane is copied
// into a shared bitmap on each call, so the copy is part of the time measured in BM_EncodePixtrel.
std::vector<uint8_t> SaveOurs(const TestImage& image, int32_t filterMode) {
  TPNGSaveOptions png;
  png.FilterMode = filterMode;
  if (image.alpha) png.AlphaBitmap = std::make_shared<const TLinearBitmap>(*image.alpha);
  TSaveOptions options;
  options.Put(std::move(png));
  TMemStream stream;
  TPNGLoader().SaveToStream(stream, "PNG", image.pixels, options);
  // The buffer is sized to the whole stream, then the stream is rewound and read back from offset
  // 0.
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Function-local statics are built once, on first use. Each benchmark calls them before its timed
// loop, so generation is never timed.
const TestImage& Photo() {
  static const TestImage image = MakePhoto(4000, 3000);
  return image;
}
const TestImage& Screenshot() {
  static const TestImage image = MakeScreenshot(1920, 1080);
  return image;
}
// 0 selects the photo and any other value the screenshot; the benchmarks pass 0 or 1.
const TestImage& ImageFor(int64_t which) { return which == 0 ? Photo() : Screenshot(); }

// The decoders all read the same file: our writer's output with the default filter mode.
const std::vector<uint8_t>& FileFor(int64_t which) {
  // Both files are encoded once. which indexes the array, so it must be 0 or 1.
  static const std::vector<uint8_t> files[2] = {SaveOurs(Photo(), -1), SaveOurs(Screenshot(), -1)};
  return files[which];
}

int64_t RawBytes(const TestImage& image) {
  // Uncompressed size used for throughput. The photo is 4000*3000*3 = 36,000,000 bytes; the
  // screenshot is 1920*1080*4 = 8,294,400 bytes.
  return int64_t{image.pixels.Width()} * image.pixels.Height() * (image.alpha ? 4 : 3);
}

void BM_DecodePixtrel(benchmark::State& state) {
  const auto& file = FileFor(state.range(0));
  TPNGLoader loader;
  TLinearBitmap bitmap;
  for (auto _ : state) {
    // A fresh stream over the same memory each iteration makes every decode start at the file's
    // first byte.
    TMemBlockStream stream(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
    // The same bitmap is reused on every iteration, and the decoded result is kept from being
    // optimised away.
    loader.LoadFromStream(stream, "PNG", bitmap, {});
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  state.SetBytesProcessed(state.iterations() * RawBytes(ImageFor(state.range(0))));
}
// Arg 0 is the photo and Arg 1 the screenshot.
BENCHMARK(BM_DecodePixtrel)->Arg(0)->Arg(1)->ArgNames({"screenshot"})->Unit(benchmark::kMillisecond);

// 8192x6144 (50.3 MP): value noise is too slow to make at this size, so smooth waves per channel
// plus grain, which compresses about like the photo (a little over half the raw size).
TestImage MakeLargePhoto() {
  constexpr int kWidth = 8192, kHeight = 6144;
  TestImage image{TLinearBitmap(kWidth, kHeight, TPixelFormat::Bgr24), nullptr};
  std::mt19937 random(3);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = image.pixels.Row(y);
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) {
        // Frequencies differ per channel so the three channels are not identical. The waves span
        // ±100 and the grain adds 0 to 8, so values lie between 28 and 236.
        const float wave = 60.0f * std::sin(x * (0.002f + 0.001f * c) + y * 0.003f) +
                           40.0f * std::cos(y * (0.0015f + 0.0007f * c) - x * 0.001f);
        row[3 * x + c] =
            static_cast<uint8_t>(std::clamp(128.0f + wave + static_cast<float>(random() % 9), 0.0f, 255.0f));
      }
  }
  return image;
}

const std::vector<uint8_t>& LargeFile() {
  // Only the encoded bytes are kept; the 50-megapixel source bitmap is a temporary that is
  // released after encoding.
  static const std::vector<uint8_t> file = SaveOurs(MakeLargePhoto(), -1);
  return file;
}

// Decodes File with our reader as often as the state asks, with range(0) processors (1 forces
// the one-thread path); the decoded image is left in Bitmap.
void DecodeOursWithProcessors(benchmark::State& state, const std::vector<uint8_t>& file, TLinearBitmap& bitmap) {
  // The override is scoped to this function, so it covers every decode in the loop below.
  ProcessorCountOverride processors(static_cast<int32_t>(state.range(0)));
  TPNGLoader loader;
  for (auto _ : state) {
    TMemBlockStream stream(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
    loader.LoadFromStream(stream, "PNG", bitmap, {});
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  // Reports the compressed size next to the timing.
  state.counters["file_bytes"] = static_cast<double>(file.size());
}

// Wall time: the point is the second thread. threads = 1 forces the one-thread path.
void BM_DecodeLargePixtrel(benchmark::State& state) {
  TLinearBitmap bitmap;
  DecodeOursWithProcessors(state, LargeFile(), bitmap);
  state.SetBytesProcessed(state.iterations() * int64_t{bitmap.Width()} * bitmap.Height() * 3);
}
// Real time is used because with two threads the main thread's CPU time would hide the overlap
// being measured.
BENCHMARK(BM_DecodeLargePixtrel)->Arg(1)->Arg(2)->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

// 1 x 10,000,000 grey pixels (a 19 KB file): very many one-pixel rows, where whatever a decoder
// spends per row (progress, hand-over between threads, filter set-up) shows.
constexpr int32_t kTallHeight = 10'000'000;

const std::vector<uint8_t>& TallFile() {
  static const std::vector<uint8_t> file = [] {
    // One pixel wide with a grey palette, so each row holds a single byte.
    TestImage image{TLinearBitmap(1, kTallHeight, TPixelFormat::Indexed8), nullptr};
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), image.pixels.Palette());
    // The value changes every 1000 rows, giving long runs of identical rows. y/1000 reaches 9999,
    // and the cast keeps it modulo 256.
    for (int32_t y = 0; y < kTallHeight; ++y) image.pixels.Row(y)[0] = static_cast<uint8_t>(y / 1000);
    // Filter mode 0 here, unlike the -1 default used for the other files.
    return SaveOurs(image, 0);
  }();
  return file;
}

void BM_DecodeTallPixtrel(benchmark::State& state) {
  TLinearBitmap bitmap;
  DecodeOursWithProcessors(state, TallFile(), bitmap);
}
BENCHMARK(BM_DecodeTallPixtrel)->Arg(1)->Arg(2)->ArgNames({"threads"})->Unit(benchmark::kMillisecond);

void BM_EncodePixtrel(benchmark::State& state) {
  const TestImage& image = ImageFor(state.range(0));
  size_t size = 0;
  // Every iteration builds a new stream and output vector; only the last size is kept for the
  // counter.
  for (auto _ : state) size = SaveOurs(image, static_cast<int32_t>(state.range(1))).size();
  state.counters["bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * RawBytes(image));
}
BENCHMARK(BM_EncodePixtrel)
    ->ArgsProduct({{0, 1}, {-1, -2, 0}})
    ->ArgNames({"screenshot", "mode"})
    ->Unit(benchmark::kMillisecond);

#ifdef PIXTREL_HAVE_LIBPNG
// Cursor over an in-memory file for libpng's read callback.
struct MemoryReader {
  const std::vector<uint8_t>* file;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // A read past the end raises a libpng error instead of copying beyond the vector.
  if (reader->position + count > reader->file->size()) png_error(png, "read past end");
  std::memcpy(out, reader->file->data() + reader->position, count);
  reader->position += count;
}

void DecodeWithLibpng(const std::vector<uint8_t>& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Raises libpng's width and height limits.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // the tall file has more than a million rows
  MemoryReader reader{&file, 0};
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  // Asks for BGR order to match our Bgr24 output, then updates the info so the row byte count
  // reflects that transform.
  png_set_bgr(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // One contiguous buffer plus an array of row pointers into it, as png_read_image expects.
  std::vector<uint8_t> pixels(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  benchmark::DoNotOptimize(pixels.data());
}

void BM_DecodeLibpng(benchmark::State& state) {
  const auto& file = FileFor(state.range(0));
  // Each iteration includes libpng's setup, allocation and teardown, as our decoder's iterations
  // do.
  for (auto _ : state) DecodeWithLibpng(file);
  state.SetBytesProcessed(state.iterations() * RawBytes(ImageFor(state.range(0))));
}
BENCHMARK(BM_DecodeLibpng)->Arg(0)->Arg(1)->ArgNames({"screenshot"})->Unit(benchmark::kMillisecond);

void BM_DecodeLargeLibpng(benchmark::State& state) {
  for (auto _ : state) DecodeWithLibpng(LargeFile());
}
// There is no thread argument because this decoder runs on one thread. Real time keeps it
// comparable with BM_DecodeLargePixtrel.
BENCHMARK(BM_DecodeLargeLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeTallLibpng(benchmark::State& state) {
  for (auto _ : state) DecodeWithLibpng(TallFile());
}
BENCHMARK(BM_DecodeTallLibpng)->Unit(benchmark::kMillisecond);

// Write callback: appends each block to the vector passed as the io pointer. No flush callback is
// given.
void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void BM_EncodeLibpng(benchmark::State& state) {
  const TestImage& image = ImageFor(state.range(0));
  const int width = image.pixels.Width(), height = image.pixels.Height();
  const int channels = image.alpha ? 4 : 3;
  // BGR is converted to RGB and alpha is interleaved once, before timing, because libpng here
  // receives RGB or RGBA rows.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = image.pixels.Row(y) + 3 * x;
      uint8_t* q = &rgb[(static_cast<size_t>(y) * width + x) * channels];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
      if (image.alpha) q[3] = image.alpha->Row(y)[x];
    }
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteToMemory, nullptr);
    // range(1) is the zlib compression level, 6 or 9.
    png_set_compression_level(png, static_cast<int>(state.range(1)));
    png_set_IHDR(png, info, width, height, 8, image.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are handed over one at a time from the interleaved buffer.
    for (int y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * width * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    size = out.size();
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * RawBytes(image));
}
BENCHMARK(BM_EncodeLibpng)
    ->ArgsProduct({{0, 1}, {6, 9}})
    ->ArgNames({"screenshot", "level"})
    ->Unit(benchmark::kMillisecond);
#endif

#ifdef PIXTREL_HAVE_SPNG
// Decodes to SPNG_FMT_PNG, the file's own layout, with a new context each iteration.
void BM_DecodeSpng(benchmark::State& state) {
  const auto& file = FileFor(state.range(0));
  for (auto _ : state) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, file.data(), file.size());
    size_t size = 0;
    // Asks for the decoded size first so the buffer can be allocated to fit.
    spng_decoded_image_size(ctx, SPNG_FMT_PNG, &size);
    std::vector<uint8_t> pixels(size);
    spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_PNG, 0);
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * RawBytes(ImageFor(state.range(0))));
}
BENCHMARK(BM_DecodeSpng)->Arg(0)->Arg(1)->ArgNames({"screenshot"})->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // The BMP export runs only when there is exactly one argument.
  for (const auto& [option, image] :
       {std::pair{"--write-photo=", &Photo}, std::pair{"--write-screenshot=", &Screenshot}}) {
    const std::string prefix = option;
    // rfind with position 0 acts as a starts-with test.
    if (argc == 2 && std::string(argv[1]).rfind(prefix, 0) == 0) {
      // The file path is whatever follows the prefix. Only the colour pixels are written; alpha is
      // dropped.
      TBMPLoader().SaveToFile(argv[1] + prefix.size(), "BMP", image().pixels, {});
      return 0;
    }
  }
  // Without an export option, runs the registered benchmarks with the usual command-line options.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// JPEG decoding and encoding through the loader, side by side with a direct libjpeg loop on
// the same 6000 x 4000 quality-90 photo-like image, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "formats/jpeg/JPEGCompressor.h"
#include "formats/jpeg/JPEGLoader.h"
#include "image/LinearBitmap.h"
#include "streams/MemStream.h"

#ifdef PIXTREL_HAVE_LIBJPEG
#include <jpeglib.h>
#endif

namespace {

using namespace pixtrel;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth colour gradients with fine texture, so that the file has a photo's mix of flat and
// detailed areas (about 2 bits per pixel at quality 90).
const TLinearBitmap& SourceImage() {
  // The image is built once, on first use, and is shared by the encode benchmarks and by the file
  // the decode benchmarks read.
  static const TLinearBitmap image = [] {
    TLinearBitmap bitmap(kWidth, kHeight, TPixelFormat::Bgr24);
    uint32_t state = 1;
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = bitmap.RowAddress(y);
      for (int x = 0; x < kWidth; ++x) {
        // A linear congruential step. Its top three bits give a noise value from 0 to 7, which
        // adds the fine texture to every channel.
        state = state * 1664525u + 1013904223u;
        const int noise = int(state >> 29);
        // The bytes are in B, G, R order and wrap at 256. For example, x = 100, y = 32 and noise 3
        // give B = 4 + 3, G = 2 + 2 + 3 and R = 3 + 3.
        row[3 * x] = uint8_t((x / 24 + noise) & 0xFF);
        row[3 * x + 1] = uint8_t((y / 16 + x / 40 + noise) & 0xFF);
        row[3 * x + 2] = uint8_t(((x + y) / 36 + noise) & 0xFF);
      }
    }
    return bitmap;
  }();
  return image;
}

// The file is encoded once. Pixtrel's and libjpeg's decoders then read identical bytes, and the
// encoding cost stays out of every decode figure.
const std::vector<uint8_t>& Quality90File() {
  static const std::vector<uint8_t> file = [] {
    return EncodeJPEGFile(SourceImage(), TJPEGSaveOptions{.Quality = 90});
  }();
  return file;
}

void PixtrelDecode(benchmark::State& state, int32_t maxSize) {
  const std::vector<uint8_t>& file = Quality90File();
  TMemStream stream;
  stream.Write(file.data(), int32_t(file.size()));
  TJPEGLoader loader;
  TLoadOptions options;
  options.Put(TJPEGLoadOptions{maxSize, maxSize});
  for (auto _ : state) {
    // The stream is filled once outside the loop, so each iteration only rewinds it and decodes.
    stream.Seek(0);
    TLinearBitmap bitmap;
    loader.LoadFromStream(stream, "JPG", bitmap, options);
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  state.counters["file_MB"] = double(file.size()) / 1e6;
}

void BM_Pixtrel_DecodeFull(benchmark::State& state) { PixtrelDecode(state, INT32_MAX); }
// The 1 is the Eighth case, set against libjpeg's scale_denom of 8 below. INT32_MAX leaves the
// full size.
void BM_Pixtrel_DecodeEighth(benchmark::State& state) { PixtrelDecode(state, 1); }

void BM_Pixtrel_EncodeQuality90(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJPEGFile(SourceImage(), TJPEGSaveOptions{.Quality = 90}).data());
}

BENCHMARK(BM_Pixtrel_DecodeFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixtrel_DecodeEighth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixtrel_EncodeQuality90)->Unit(benchmark::kMillisecond);

#ifdef PIXTREL_HAVE_LIBJPEG
// The loop a program would write against libjpeg itself (default error handling, which
// exits on bad data; the input here is known good).
void LibjpegDecode(benchmark::State& state, int denominator) {
  const std::vector<uint8_t>& file = Quality90File();
  for (auto _ : state) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    // JCS_EXT_BGR makes libjpeg write the same byte order as Bgr24, so neither side pays for a
    // channel swap.
    info.out_color_space = JCS_EXT_BGR;
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    // Only the scaled decode switches to the fast integer DCT and to plain upsampling, trading
    // accuracy for speed where the output is small.
    if (denominator == 8) {
      info.dct_method = JDCT_IFAST;
      info.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 3;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * info.output_height + 1]);
    // Each call reads one scanline into the row at output_scanline times the stride, until
    // output_height rows are in place.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.get() + info.output_scanline * stride;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.get());
  }
}

void BM_Libjpeg_DecodeFull(benchmark::State& state) { LibjpegDecode(state, 1); }
void BM_Libjpeg_DecodeEighth(benchmark::State& state) { LibjpegDecode(state, 8); }

void BM_Libjpeg_EncodeQuality90(benchmark::State& state) {
  const TLinearBitmap& image = SourceImage();
  for (auto _ : state) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_mem_dest lets libjpeg allocate the output buffer and report its size. The buffer is
    // released with free at the end of each iteration.
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    // jpeg_set_defaults reads in_color_space, so the input format must be set before it is called.
    // The TRUE in jpeg_set_quality forces baseline quantisation tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // libjpeg only reads the input rows; the cast exists because JSAMPROW is a non-const
      // pointer.
      JSAMPROW row = const_cast<JSAMPROW>(image.RowAddress(int32_t(info.next_scanline)));
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    benchmark::DoNotOptimize(output);
    free(output);
  }
}

// These are registered only when libjpeg is present, so that both libraries are timed in the same
// run on the same file.
BENCHMARK(BM_Libjpeg_DecodeFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libjpeg_DecodeEighth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libjpeg_EncodeQuality90)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

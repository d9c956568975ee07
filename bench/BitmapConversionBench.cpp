// Pixel-format conversion of the linear bitmap on an 8000 x 6000 image, beside memcpy of the
// same bytes (the bandwidth ceiling) and QImage::convertToFormat. Bytes processed count what
// is read plus what is written, so every row of the table is comparable with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/PixelConversion.h"

#ifdef PIXTREL_HAVE_QT
#include <QImage>
#endif

using namespace pixtrel;

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr size_t kPixels = size_t{kWidth} * kHeight;

// A photograph-like pattern: smooth gradients with noise, the same for every run.
const TLinearBitmap& SourceBgr24() {
  static const TLinearBitmap image = [] {
    TLinearBitmap b(kWidth, kHeight, TPixelFormat::Bgr24);
    uint32_t seed = 1;
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = b.Row(y);
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        row[3 * x] = static_cast<uint8_t>(x / 32 + (seed >> 28));
        row[3 * x + 1] = static_cast<uint8_t>(y / 24 + (seed >> 29));
        row[3 * x + 2] = static_cast<uint8_t>((x + y) / 56);
      }
    }
    return b;
  }();
  return image;
}

const TLinearBitmap& SourceIndexed8() {
  static const TLinearBitmap image = [] {
    TLinearBitmap b(SourceBgr24());
    b.ConvertTo(TPixelFormat::Indexed8);
    return b;
  }();
  return image;
}

void SetBytes(benchmark::State& state, size_t sourcePixelBytes, size_t destPixelBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels * (sourcePixelBytes + destPixelBytes)));
}

// --- The ceiling -----------------------------------------------------------------------------

void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = kPixels * static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}
BENCHMARK(BM_Memcpy)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// memcpy into a block allocated for it, as ConvertTo writes into a new buffer: includes the
// system's cost of mapping fresh pages.
void BM_MemcpyFresh(benchmark::State& state) {
  const size_t bytes = kPixels * static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 1);
  for (auto _ : state) {
    TAlignedBlock to = AllocateBlock(bytes);
    std::memcpy(to.get(), from.data(), bytes);
    benchmark::DoNotOptimize(to.get());
    state.PauseTiming();
    to.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}
BENCHMARK(BM_MemcpyFresh)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- TLinearBitmap::ConvertTo: a new buffer every time, as callers get it --------------------
// The argument is the processor count (ProcessorCountOverride): 1 is the single-threaded
// conversion, 2 the split over both cores of the build machine.

template <TPixelFormat From, TPixelFormat To>
void BM_ConvertTo(benchmark::State& state) {
  ProcessorCountOverride cpus(static_cast<int32_t>(state.range(0)));
  const TLinearBitmap& source = From == TPixelFormat::Indexed8 ? SourceIndexed8() : SourceBgr24();
  for (auto _ : state) {
    state.PauseTiming();
    TLinearBitmap image(source);
    state.ResumeTiming();
    image.ConvertTo(To);
    benchmark::DoNotOptimize(image.Pixels());
    state.PauseTiming();
    image.Release();  // freeing is not part of the conversion
    state.ResumeTiming();
  }
  SetBytes(state, PixelSizeOf(From), PixelSizeOf(To));
}
BENCHMARK(BM_ConvertTo<TPixelFormat::Bgr24, TPixelFormat::Indexed8>)
    ->Name("ConvertTo/Bgr24->Indexed8")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ConvertTo<TPixelFormat::Indexed8, TPixelFormat::Bgr24>)
    ->Name("ConvertTo/Indexed8->Bgr24")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ConvertTo<TPixelFormat::Bgr24, TPixelFormat::Bgrx32>)
    ->Name("ConvertTo/Bgr24->Bgrx32")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- The row kernels alone, into a buffer that is already mapped -----------------------------

using TKernel = void (*)(const uint8_t* source, uint8_t* dest, size_t count);

void KernelIndexed8ToBgr24(const uint8_t* source, uint8_t* dest, size_t count) {
  ConvertIndexed8ToBgr24(source, dest, count, SourceIndexed8().Palette());
}

void BM_Kernel(benchmark::State& state, TKernel kernel, const TLinearBitmap& (*source)(), size_t fromBytes,
               size_t toBytes) {
  std::vector<uint8_t> dest(kPixels * toBytes + 1);
  for (auto _ : state) {
    kernel(source().Pixels(), dest.data(), kPixels);
    benchmark::ClobberMemory();
  }
  SetBytes(state, fromBytes, toBytes);
}
BENCHMARK_CAPTURE(BM_Kernel, Bgr24->Indexed8, ConvertBgr24ToIndexed332, SourceBgr24, 3, 1)
    ->Name("Kernel/Bgr24->Indexed8")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Kernel, Indexed8->Bgr24, KernelIndexed8ToBgr24, SourceIndexed8, 1, 3)
    ->Name("Kernel/Indexed8->Bgr24")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Kernel, Bgr24->Bgrx32, ConvertBgr24ToBgrx32, SourceBgr24, 3, 4)
    ->Name("Kernel/Bgr24->Bgrx32")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- QImage::convertToFormat on the same pixels ------------------------------------------------

#ifdef PIXTREL_HAVE_QT
QImage WrapBgr24() {
  const TLinearBitmap& b = SourceBgr24();
  return QImage(b.Pixels(), kWidth, kHeight, b.BytesPerLine(), QImage::Format_BGR888);
}

QImage WrapIndexed8() {
  const TLinearBitmap& b = SourceIndexed8();
  QImage image(b.Pixels(), kWidth, kHeight, b.BytesPerLine(), QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.append(qRgb(b.Palette()[i].Red, b.Palette()[i].Green, b.Palette()[i].Blue));
  image.setColorTable(table);
  return image;
}

void BM_QImageConvert(benchmark::State& state, QImage (*wrap)(), QImage::Format to, Qt::ImageConversionFlags flags,
                      size_t fromBytes, size_t toBytes) {
  const QImage source = wrap();
  for (auto _ : state) {
    QImage converted = source.convertToFormat(to, flags);
    benchmark::DoNotOptimize(converted.constBits());
    state.PauseTiming();
    converted = QImage();
    state.ResumeTiming();
  }
  SetBytes(state, fromBytes, toBytes);
}
// To 8 bits QImage picks its own palette; ThresholdDither keeps it to a plain mapping, the
// closest to the fixed colour cube.
BENCHMARK_CAPTURE(BM_QImageConvert, Bgr24->Indexed8, WrapBgr24, QImage::Format_Indexed8, Qt::ThresholdDither, 3, 1)
    ->Name("QImage/Bgr24->Indexed8")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_QImageConvert, Indexed8->Bgr24, WrapIndexed8, QImage::Format_BGR888, Qt::AutoColor, 1, 3)
    ->Name("QImage/Indexed8->Bgr24")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QImageConvert, Bgr24->Bgrx32, WrapBgr24, QImage::Format_RGB32, Qt::AutoColor, 3, 4)
    ->Name("QImage/Bgr24->Bgrx32")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();

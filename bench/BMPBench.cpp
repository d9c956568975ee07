// Loading and saving an 8192 x 8192 24-bit BMP (192 MiB of pixels): our reader and writer
// against QImage's BMP handler, on the same file in the same run. Run: build/bench/BMPBench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "base/TemporaryStorage.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/FileStream.h"

#ifdef PIXTREL_HAVE_QT
#include <QImage>
#include <QImageReader>
#endif

using namespace pixtrel;

namespace {

constexpr int32_t kSide = 8192;

// The test file, written once by our own writer: a gradient with some structure.
const std::string& SourceFile() {
  static const std::string name = [] {
    BitmapLoaders();
    TLinearBitmap bitmap(kSide, kSide, TPixelFormat::Bgr24);
    for (int32_t y = 0; y < kSide; ++y) {
      uint8_t* row = bitmap.Row(y);
      for (int32_t i = 0; i < kSide * 3; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3 + (i >> 9));
    }
    std::string file = ProcessTemporaryFolder() + "/bench8192.bmp";
    bitmap.SaveToFile(file);
    return file;
  }();
  return name;
}

int64_t FileBytes() { return int64_t{kSide} * kSide * 3 + 54; }

void BM_LoadBMP_Pixtrel(benchmark::State& state) {
  const std::string& file = SourceFile();
  for (auto _ : state) {
    TLinearBitmap bitmap;
    bitmap.LoadFromFile(file);
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes());
}
BENCHMARK(BM_LoadBMP_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing through a file stream, without the final flush to disk of a safe save.
void BM_SaveBMP_Pixtrel(benchmark::State& state) {
  TLinearBitmap bitmap;
  bitmap.LoadFromFile(SourceFile());
  const std::string out = ProcessTemporaryFolder() + "/bench-out.bmp";
  for (auto _ : state) {
    TFileStream stream(out, OpenRead | OpenWrite | OpenCreate);
    bitmap.SaveToStream(stream, "BMP");
  }
  state.SetBytesProcessed(state.iterations() * FileBytes());
  unlink(out.c_str());
}
BENCHMARK(BM_SaveBMP_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole safe save: temporary file, flush to disk, rename.
void BM_SaveBMPFileSafely_Pixtrel(benchmark::State& state) {
  TLinearBitmap bitmap;
  bitmap.LoadFromFile(SourceFile());
  const std::string out = ProcessTemporaryFolder() + "/bench-out.bmp";
  for (auto _ : state) bitmap.SaveToFile(out);
  state.SetBytesProcessed(state.iterations() * FileBytes());
  unlink(out.c_str());
}
BENCHMARK(BM_SaveBMPFileSafely_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_QT
void BM_LoadBMP_QImage(benchmark::State& state) {
  const QString file = QString::fromStdString(SourceFile());
  for (auto _ : state) {
    QImage image(file, "BMP");
    if (image.isNull()) state.SkipWithError("QImage could not read the file");
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes());
}
BENCHMARK(BM_LoadBMP_QImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveBMP_QImage(benchmark::State& state) {
  const QImage image(QString::fromStdString(SourceFile()), "BMP");
  const QString out = QString::fromStdString(ProcessTemporaryFolder() + "/bench-out-qt.bmp");
  for (auto _ : state)
    if (!image.save(out, "BMP")) state.SkipWithError("QImage could not write the file");
  state.SetBytesProcessed(state.iterations() * FileBytes());
  unlink(out.toStdString().c_str());
}
BENCHMARK(BM_SaveBMP_QImage)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef PIXTREL_HAVE_QT
  QImageReader::setAllocationLimit(0);  // the default 128 MiB limit refuses this image
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unlink(SourceFile().c_str());
  return 0;
}

// The open dialog's preview of a 6000 x 4000 JPEG: from the file to the picture in the preview
// box, through our registry load (decoder scaled to two thirds of a 1920 x 1080 screen) and the
// box fit, directly and through the background loader (request to delivery), side by side with
// QImageReader::setScaledSize on the same file, in the same run. Aim: under 150 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "BenchImages.h"
#include "app/openpreview/ImageLoader.h"
#include "app/openpreview/PreviewFileLoad.h"
#include "app/openpreview/PreviewFit.h"
#include "formats/jpeg/JPEGLoader.h"
#include "image/LoaderRegistry.h"
#include "processing/resize/ResizeBitmap.h"

namespace {

using namespace pixtrel;

// The preview box of the dialog's panel (200 x 169 less its border and the information line).
constexpr int32_t kBoxWidth = 188;
constexpr int32_t kBoxHeight = 140;

// The photo-like image enlarged to 6000 x 4000, quality 90, written once to a scratch file.
const std::string& PhotoFile() {
  static const std::string path = [] {
    TLinearBitmap photo;
    ResizeBitmap(bench::PhotoLikeImage(), photo, 6000, 4000, 1.0);
    const std::vector<uint8_t> bytes = EncodeJPEGFile(photo, TJPEGSaveOptions{.Quality = 90});
    const std::string file = bench::TempPath("preview_6000x4000.jpg");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }();
  return path;
}

const TPreviewLimits kScreenLimits = ScreenPreviewLimits(1920, 1080);

void BM_Pixtrel_LoadAndFit(benchmark::State& state) {
  BitmapLoaders();
  const std::string& file = PhotoFile();
  for (auto _ : state) {
    TPreviewImage image = LoadPreviewImage(file, kScreenLimits);
    TLinearBitmap full;
    FitPreview(image.Bitmap, full, kBoxWidth, kBoxHeight, 2.2);
    benchmark::DoNotOptimize(image.Bitmap.Pixels());
  }
}

// Request to delivery on the loader's thread, then the fit the dialog does on delivery.
void BM_Pixtrel_ThroughLoader(benchmark::State& state) {
  BitmapLoaders();
  const std::string& file = PhotoFile();
  std::mutex lock;
  std::condition_variable arrived;
  std::shared_ptr<TPreviewResult> delivered;
  TImageLoader loader([](const std::string& name) { return LoadPreviewImage(name, kScreenLimits); },
                      [&](std::shared_ptr<TPreviewResult> result) {
                        std::lock_guard<std::mutex> guard(lock);
                        delivered = std::move(result);
                        arrived.notify_one();
                      });
  for (auto _ : state) {
    loader.Request(file);
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait(guard, [&] { return delivered != nullptr; });
    TLinearBitmap full;
    FitPreview(delivered->Bitmap, full, kBoxWidth, kBoxHeight, 2.2);
    if (!delivered->Bitmap.HasImage()) state.SkipWithError("no preview delivered");
    delivered.reset();
  }
}

void BM_QImageReader_ScaledSize(benchmark::State& state) {
  const QString file = QString::fromStdString(PhotoFile());
  for (auto _ : state) {
    QImageReader reader(file);
    QSize size = reader.size();
    size.scale(kBoxWidth, kBoxHeight, Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull()) state.SkipWithError("QImageReader could not read the file");
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(BM_Pixtrel_LoadAndFit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Pixtrel_ThroughLoader)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_QImageReader_ScaledSize)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

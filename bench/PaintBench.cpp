// The painting tools on a 6000 x 4000 photo-sized image: a feathered pen stroke of 100 dabs of
// size 101 beside the same stroke drawn with QPainter (a radial-gradient disc per dab, the way
// a Qt program would feather a brush), and a fill of a flat 24-MP region at tolerance 10 beside
// OpenCV's floodFill with a difference of 10 per channel.
#include <benchmark/benchmark.h>

#include "image/LinearBitmap.h"
#include "processing/painting/BrushDab.h"
#include "processing/painting/RegionGrow.h"

#ifdef PIXTREL_HAVE_QT
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#endif
#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace pixtrel {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
constexpr int32_t kDabs = 100;
constexpr double kBrush = 101;
constexpr double kFeather = 20;
constexpr int32_t kStrokeY = 2000;
constexpr int32_t kStrokeX = 1000;

TLinearBitmap GreyImage() {
  TLinearBitmap image(kWidth, kHeight, TPixelFormat::Bgr24);
  image.Fill(128);
  return image;
}

// Per dab: items are dabs, so the reported time per item is the time of one dab.
void BM_PenStroke_Pixtrel(benchmark::State& state) {
  TLinearBitmap image = GreyImage();
  TPenSetup pen;
  pen.SetSize(kBrush);
  pen.SetFeather(kFeather);
  int32_t turn = 0;
  for (auto _ : state) {
    const auto button = static_cast<TPaintButton>(turn++ % 3);
    Dab(pen, image, {kStrokeX, kStrokeY}, button);
    Stroke(pen, image, {kStrokeX, kStrokeY}, {kStrokeX + kDabs - 1, kStrokeY}, button, false);
    benchmark::DoNotOptimize(image.Row(kStrokeY));
  }
  state.SetItemsProcessed(state.iterations() * kDabs);
}
BENCHMARK(BM_PenStroke_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef PIXTREL_HAVE_QT
void BM_PenStroke_QPainter(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  image.fill(QColor(128, 128, 128));
  const QColor colors[] = {QColor(255, 0, 255), Qt::white, Qt::black};
  int32_t turn = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor color = colors[turn++ % 3];
    for (int32_t i = 0; i < kDabs; ++i) {
      const QPointF centre(kStrokeX + i, kStrokeY);
      QRadialGradient gradient(centre, kBrush / 2);
      QColor edge = color;
      edge.setAlpha(0);
      gradient.setColorAt(0, color);
      gradient.setColorAt(1 - kFeather / (kBrush / 2), color);
      gradient.setColorAt(1, edge);
      painter.setBrush(gradient);
      painter.drawEllipse(centre, kBrush / 2, kBrush / 2);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constScanLine(kStrokeY));
  }
  state.SetItemsProcessed(state.iterations() * kDabs);
}
BENCHMARK(BM_PenStroke_QPainter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

// Alternating colours so that every fill repaints the whole flat image.
void BM_Fill_Pixtrel(benchmark::State& state) {
  TLinearBitmap image = GreyImage();
  TPenSetup pen;
  pen.SelectTool(TPaintTool::Fill);
  pen.tolerance = 10;
  const auto toleranceSq = static_cast<int64_t>(3 * pen.tolerance * pen.tolerance);
  int32_t turn = 0;
  for (auto _ : state) {
    FloodFill(pen, image, {kWidth / 2, kHeight / 2}, turn++ % 2 == 0 ? 0x202020 : 0x808080, toleranceSq);
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Fill_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_Fill_OpenCV(benchmark::State& state) {
  cv::Mat image(kHeight, kWidth, CV_8UC3, cv::Scalar(128, 128, 128));
  int32_t turn = 0;
  for (auto _ : state) {
    const double level = turn++ % 2 == 0 ? 32 : 128;
    cv::floodFill(image, cv::Point(kWidth / 2, kHeight / 2), cv::Scalar(level, level, level), nullptr,
                  cv::Scalar(10, 10, 10), cv::Scalar(10, 10, 10), 4);
    benchmark::DoNotOptimize(image.data);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Fill_OpenCV)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

}  // namespace
}  // namespace pixtrel

BENCHMARK_MAIN();

// Exact turns, rotation and a perspective warp of a 4000 x 3000 Bgr24 image on all cores: ours
// against a plain memcpy of the image (the bandwidth bound) and OpenCV's flip, rotate, warpAffine
// and warpPerspective (bilinear, constant border). Deskewing of a 2480 x 3508 grey page beside
// OpenCV's warpAffine turning the same page by the angle found.
// Run: build/bench/GeometryBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "image/QuarterTurns.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/geometry/Deskew.h"
#include "processing/geometry/ProjectiveTransform.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = pixtrel::bench::kPhotoWidth, kHeight = pixtrel::bench::kPhotoHeight;
constexpr double kAngle = 13 * std::numbers::pi / 180;

const pixtrel::TLinearBitmap& Photo() { return pixtrel::bench::NoisePhoto(); }

// A gentle perspective: the far edge shrinks by about a fifth.
constexpr pixtrel::TProjectiveMatrix kPerspective{0.95, 0.08, 40, -0.05, 0.97, 60, 0.00004, -0.00003, 1};

// An A4 page at 300 dpi: white with dark text-line bars, turned by 2 degrees (so deskewing finds
// and undoes a slant).
constexpr int32_t kPageWidth = 2480, kPageHeight = 3508;
constexpr double kPageSlant = 2 * std::numbers::pi / 180;

const pixtrel::TLinearBitmap& SlantedPage() {
  // The page is built and slanted only once, on first use. Every later call returns the same
  // bitmap, and the benchmarks copy it before they change it.
  static const pixtrel::TLinearBitmap page = [] {
    pixtrel::TLinearBitmap image(kPageWidth, kPageHeight, pixtrel::TPixelFormat::Indexed8);
    image.Fill(255);
    // The bars are 30 rows tall and start every 60 rows, so the first covers rows 300 to 329 and
    // the next 360 to 389. The last starts at row 3120, because 3180 + 30 is not below 3208, which
    // gives 48 bars in all. Each bar spans columns 250 to kPageWidth - 251.
    for (int32_t line = 300; line + 30 < kPageHeight - 300; line += 60)
      for (int32_t y = line; y < line + 30; ++y) std::memset(image.Row(y) + 250, 40, kPageWidth - 500);
    pixtrel::RotateBitmap(image, pixtrel::MakeColor(255, 255, 255), 1, kPageSlant);
    return image;
  }();
  return page;
}

// Copying the photo's bytes sets the floor that no whole-image turn can beat, since every turn
// must at least read and write each byte once.
void BM_Memcpy(benchmark::State& state) { pixtrel::bench::CopyImageLoop(state, Photo()); }
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo is copied once, outside the timing, and each iteration turns the result of the one
// before. Two flips or two mirrors give the original back, and each RotateRight90 swaps width and
// height again, so every iteration does the same amount of work.
template <void (*Turn)(pixtrel::TLinearBitmap&)>
void BM_Turn_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap image = Photo();
  for (auto _ : state) {
    Turn(image);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Turn_Pixtrel<pixtrel::FlipBitmap>)->Name("BM_Flip_Pixtrel")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::MirrorBitmap>)
    ->Name("BM_Mirror_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::Rotate180>)
    ->Name("BM_Rotate180_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::RotateRight90>)
    ->Name("BM_RotateRight90_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// RotateBitmap rewrites image in place, so each iteration needs a fresh unrotated copy. Pausing
// the timer keeps the cost of that copy out of the figure.
void BM_Rotate13_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap image = Photo();
    state.ResumeTiming();
    pixtrel::RotateBitmap(image, 0, 1, kAngle);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Rotate13_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate13Gamma_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap image = Photo();
    state.ResumeTiming();
    pixtrel::RotateBitmap(image, 0, 2.2, kAngle);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Rotate13Gamma_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

// dest is allocated once at the photo's size, and KeepSize keeps it at that size, so the loop
// times only the warp and not any allocation.
void BM_Perspective_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap source = Photo();
  pixtrel::TLinearBitmap dest(kWidth, kHeight, pixtrel::TPixelFormat::Bgr24);
  pixtrel::TTransformOffset offset;
  for (auto _ : state) {
    pixtrel::TransformBitmap(source, &dest, kPerspective, offset, 0, pixtrel::TTransformMode::KeepSize);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
// MeasureProcessCPUTime reports the CPU time of every thread next to the wall time, which shows
// how much of the warp runs in parallel.
BENCHMARK(BM_Perspective_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The angle from the last iteration is reported in degrees, for example 0.0349 rad * 180 / pi =
// 2.0. That lets a reader check it against the 2-degree slant the page was built with.
void BM_DeskewPage_Pixtrel(benchmark::State& state) {
  double angle = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap page = SlantedPage();
    state.ResumeTiming();
    angle = pixtrel::DeskewBitmap(page, -1, 1);
    benchmark::DoNotOptimize(page.Pixels());
  }
  state.counters["degrees"] = angle * 180 / std::numbers::pi;
}
BENCHMARK(BM_DeskewPage_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// The header wraps the photo's pixels without copying them, so rows must be packed at kWidth * 3
// bytes. The const_cast is there only because cv::Mat takes a non-const pointer; these benchmarks
// only read the data.
cv::Mat PhotoMat() {
  const pixtrel::TLinearBitmap& source = Photo();
  return cv::Mat(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(source.Pixels()));
}

void BM_Flip_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::flip(in, out, 0);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Flip_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mirror_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::flip(in, out, 1);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Mirror_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateRight90_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::rotate(in, out, cv::ROTATE_90_CLOCKWISE);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_RotateRight90_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate13_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  // The output canvas is the rotated bounding box. The shift moves the turn from the photo's
  // centre to the canvas centre, for example by about 4572 / 2 - 2000 = 286 pixels in x for a
  // 4572-wide canvas.
  const pixtrel::TRotatedSize size = pixtrel::RotatedSize(kWidth, kHeight, kAngle);
  cv::Mat matrix = cv::getRotationMatrix2D(cv::Point2f(kWidth / 2, kHeight / 2), 13, 1);
  matrix.at<double>(0, 2) += size.width / 2 - kWidth / 2;
  matrix.at<double>(1, 2) += size.height / 2 - kHeight / 2;
  cv::Mat out;
  for (auto _ : state) {
    cv::warpAffine(in, out, matrix, cv::Size(size.width, size.height), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Rotate13_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Perspective_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  // With WARP_INVERSE_MAP, OpenCV takes the matrix as a map from destination to source. Passing
  // the inverse therefore makes kPerspective the forward map, as in the Pixtrel call. inverse must
  // outlive map, because map uses its storage directly.
  const pixtrel::TProjectiveMatrix inverse = pixtrel::InvertedMatrix(kPerspective);
  const cv::Mat map(3, 3, CV_64F, const_cast<double*>(inverse.data()));
  cv::Mat out;
  for (auto _ : state) {
    cv::warpPerspective(in, out, map, cv::Size(kWidth, kHeight), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Perspective_OpenCV)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Only the turn: OpenCV has no deskewing of its own.
void BM_RotatePage_OpenCV(benchmark::State& state) {
  const pixtrel::TLinearBitmap& page = SlantedPage();
  // The stride comes from the distance between two rows, so the header stays correct even if the
  // grey rows are padded.
  const cv::Mat in(page.Height(), page.Width(), CV_8UC1, const_cast<uint8_t*>(page.Pixels()),
                   static_cast<size_t>(page.Row(1) - page.Row(0)));
  // The turn is -2 degrees, the opposite of the page's slant, and its border is 255 so that the
  // uncovered corners stay white like the page.
  const pixtrel::TRotatedSize size = pixtrel::RotatedSize(page.Width(), page.Height(), -kPageSlant);
  cv::Mat matrix = cv::getRotationMatrix2D(cv::Point2f(page.Width() / 2, page.Height() / 2), -2, 1);
  matrix.at<double>(0, 2) += size.width / 2 - page.Width() / 2;
  matrix.at<double>(1, 2) += size.height / 2 - page.Height() / 2;
  cv::Mat out;
  for (auto _ : state) {
    cv::warpAffine(in, out, matrix, cv::Size(size.width, size.height), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(255));
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_RotatePage_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();

/*
 * Finds the red and blue lens strengths that bring those planes onto the corrected green plane.
 * FitRedBlueToGreen maps the selection into the green-corrected picture and renders the green
 * channel there once with RenderPlane. BestStrength then tries 1001 strengths per plane, rendering
 * the channel through each candidate transform and scoring it with AbsoluteDifference against the
 * green plane. Red and blue are searched as two parallel tasks; they share only read-only inputs
 * and write separate fields of the result.
 */
#include "processing/lens/ChromaticFit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

constexpr char kNoRectangle[] = "First select a rectangle in the region";
// With kStepSize the search covers green ± 0.05: i = -500 gives green - 0.05 and i = 500 gives
// green + 0.05.
constexpr int32_t kSteps = 500;  // tried on each side of the green strength
constexpr double kStepSize = 1e-4;

// Memory order of the channels of a Bgr24 pixel.
constexpr int32_t kBlue = 0, kGreen = 1, kRed = 2;

// Rounded and clamped into 0 .. Length - 1; a position that is not a number takes 0.
int32_t NearestIndex(double position, int32_t length) {
  if (!(position >= 0)) return 0;
  if (position >= length - 1) return length - 1;
  return static_cast<int32_t>(RoundHalfEven(position));
}

// Channel of Image inside Rectangle of the corrected picture, nearest neighbour.
std::vector<uint8_t> RenderPlane(const TLinearBitmap& image, const TLensCorrectionTransform& transform,
                                 const TPixelRect& rectangle, int32_t channel) {
  std::vector<uint8_t> plane;
  plane.reserve(static_cast<size_t>(rectangle.Width()) * static_cast<size_t>(rectangle.Height()));
  // Pixels are pushed top to bottom and left to right, so planes of the same rectangle line up
  // element by element for AbsoluteDifference.
  for (int32_t y = rectangle.Top; y <= rectangle.Bottom; ++y)
    for (int32_t x = rectangle.Left; x <= rectangle.Right; ++x) {
      const TPointD source = transform.InverseTransform({static_cast<double>(x), static_cast<double>(y)});
      plane.push_back(
          image.Row(NearestIndex(source.y, image.Height()))[NearestIndex(source.x, image.Width()) * 3 + channel]);
    }
  return plane;
}

int64_t AbsoluteDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int64_t sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum;
}

double BestStrength(const TLinearBitmap& image, const TLensParameters& parameters, const TPixelRect& rectangle,
                    int32_t channel, const std::vector<uint8_t>& green) {
  double best = parameters.green;
  int64_t bestSum = INT64_MAX;
  for (int32_t i = -kSteps; i <= kSteps; ++i) {
    const double k = parameters.green + i * kStepSize;
    const int64_t sum = AbsoluteDifference(
        RenderPlane(image, LensTransform(image.Width(), image.Height(), parameters, k), rectangle, channel), green);
    // The strict comparison keeps the first of equal sums, which is the lowest strength among
    // them.
    if (sum < bestSum) {
      bestSum = sum;
      best = k;
    }
  }
  return best;
}

}  // namespace

TChromaticFit FitRedBlueToGreen(const TLinearBitmap& image, const TLensParameters& parameters, TPixelRect selection) {
  if (image.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  // A negative Left or an empty width is taken as no selection.
  if (selection.Left < 0 || selection.Left >= selection.Right) throw Exception(kNoRectangle);
  const TLensCorrectionTransform green = LensTransform(image.Width(), image.Height(), parameters, parameters.green);
  const TPointD topLeft = green.Transform({static_cast<double>(selection.Left), static_cast<double>(selection.Top)});
  const TPointD bottomRight =
      green.Transform({static_cast<double>(selection.Right), static_cast<double>(selection.Bottom)});
  TChromaticFit fit;
  // Both corners go through the green transform and are rounded and clamped into the image, so the
  // rectangle lies inside the picture that RenderPlane samples.
  fit.rectangle = {NearestIndex(topLeft.x, image.Width()), NearestIndex(topLeft.y, image.Height()),
                   NearestIndex(bottomRight.x, image.Width()), NearestIndex(bottomRight.y, image.Height())};
  if (fit.rectangle.Left >= fit.rectangle.Right || fit.rectangle.Top >= fit.rectangle.Bottom)
    throw Exception(kNoRectangle);

  const std::vector<uint8_t> greenPlane = RenderPlane(image, green, fit.rectangle, kGreen);
  const TParallelTask tasks[] = {
      {[&](void*) { fit.red = BestStrength(image, parameters, fit.rectangle, kRed, greenPlane); }},
      {[&](void*) { fit.blue = BestStrength(image, parameters, fit.rectangle, kBlue, greenPlane); }},
  };
  ParallelRun(tasks);
  return fit;
}

}  // namespace pixtrel

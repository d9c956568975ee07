/*
 * Builds series of settings that differ in one value, each with a title. Each step is run as a
 * separate restoration of a copy of the observed image, and the result goes to a callback. Radius
 * sweeps use SetRadiusField, so they vary whichever field the model's radius row edits; length
 * sweeps vary the motion blur lengths.
 */
#include "app/operations/dialogs/RestorationSweeps.h"

#include <algorithm>
#include <cmath>

#include "app/operations/dialogs/RestorationDialogModel.h"
#include "base/Arithmetic.h"
#include "base/TextFormat.h"
#include "image/LinearBitmap.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

namespace {

constexpr const char* kMotionBlurName = "Motion blur";
constexpr int32_t kShortestSweptLength = 2;
constexpr int32_t kLongestSweptLength = 255;

}  // namespace

std::string SweepLabel(const std::string& radiusLabel) {
  std::string label;
  for (size_t i = 0; i < radiusLabel.size(); ++i) {
    // Drops the ampersand that marks the shortcut letter, so "&Radius:" becomes "Radius".
    if (radiusLabel[i] == '&' && i + 1 < radiusLabel.size()) ++i;  // "&&" stands for one "&"
    label += radiusLabel[i];
  }
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

std::vector<TSweepStep> RadiusSweep(const TRestorationSettings& settings, const std::string& radiusLabel, double from,
                                    double to, int32_t steps, int32_t decimals) {
  const std::string label = SweepLabel(radiusLabel);
  const double scale = std::pow(10.0, decimals);
  std::vector<TSweepStep> sweep;
  for (int32_t k = 0; k < steps; ++k) {
    // Evenly spaced, with both ends included, then rounded to Decimals. For example, 1 to 2 in 5
    // steps gives 1, 1.25, 1.5, 1.75 and 2. With 1 decimal, nearbyint(12.5) in the default
    // rounding mode gives 12, so the second step's title is "Radius=1.2".
    const double exact = steps > 1 ? from + k * (to - from) / (steps - 1) : from;
    const double value = std::nearbyint(exact * scale) / scale;
    TSweepStep step{settings, label + "=" + FormatDecimals(value, decimals)};
    SetRadiusField(step.settings, value);
    sweep.push_back(std::move(step));
  }
  return sweep;
}

std::vector<TSweepStep> LengthSweep(const TRestorationSettings& settings, int32_t from, int32_t to) {
  std::vector<TSweepStep> sweep;
  for (int32_t length = from; length <= to; ++length) {
    TSweepStep step{settings, std::string(kMotionBlurName) + "=" + IntToStr(length)};
    // Only lengths of at least 2 are swept; a shorter length, a direction without blur, keeps its
    // value.
    for (double* field : {&step.settings.verticalLength, &step.settings.horizontalLength})
      if (*field >= kShortestSweptLength) *field = length;
    sweep.push_back(std::move(step));
  }
  return sweep;
}

int32_t LengthSweepStart(const TRestorationSettings& settings) {
  // Starts from the longer of the two lengths, clamped to 2 ... 255.
  return std::clamp(RoundToInt(std::max(settings.verticalLength, settings.horizontalLength)), kShortestSweptLength,
                    kLongestSweptLength);
}

void RunRestorationSweep(const TLinearBitmap& observed, const std::vector<TSweepStep>& steps, int32_t iterations,
                         const std::function<void(TLinearBitmap image, const std::string& title)>& show) {
  for (const TSweepStep& step : steps) {
    // Each step restores a fresh copy, so the steps do not build on each other.
    TLinearBitmap image(observed);
    RestoreImage(image, step.settings, iterations);
    show(std::move(image), step.title);
  }
}

}  // namespace pixtrel

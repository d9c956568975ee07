/*
 * Builds the two map-window palettes: grayscale is the shared grey table, and spectrum is computed
 * once, on first use, from three raised-cosine channel curves.
 */
#include "app/document/VisualizationPalette.h"

#include <cmath>
#include <numbers>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

double RaisedCosine(double centre, double t) {
  // At 1.8 pi per unit of t, a channel is nonzero only within 1/1.8, about 0.56, of its centre.
  const double angle = 1.8 * std::numbers::pi * (t - centre);
  return std::fabs(angle) <= std::numbers::pi ? (std::cos(angle) + 1) / 2 : 0;
}

// Each channel is f x 255 x Step / Steps, in that order of operations.
TPaletteEntry SpectrumEntry(double t, int32_t step, int32_t steps) {
  const auto channel = [&](double centre) {
    return static_cast<uint8_t>(RoundHalfEven(RaisedCosine(centre, t) * 255 * step / steps));
  };
  return TPaletteEntry{.Blue = channel(0.9), .Green = channel(0.5), .Red = channel(0.2)};
}

TPalette MakeSpectrum() {
  constexpr int32_t kRampEnd = 49;
  TPalette palette{};
  // Entry i is the colour of t = 49/255 scaled by i / 49, so entry 0 is black and entry 49 is that
  // colour in full.
  for (int32_t i = 0; i <= kRampEnd; ++i) palette[i] = SpectrumEntry(kRampEnd / 255.0, i, kRampEnd);
  for (int32_t i = kRampEnd + 1; i < kPaletteEntryCount; ++i) palette[i] = SpectrumEntry(i / 255.0, 1, 1);
  return palette;
}

}  // namespace

const TPalette& GrayscaleVisualization() { return kGrayPalette; }

const TPalette& SpectrumVisualization() {
  static const TPalette spectrum = MakeSpectrum();
  return spectrum;
}

}  // namespace pixtrel
